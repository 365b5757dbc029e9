#pragma once
// The simple mark an enemy leaves where it died: its sprites grow and fade, then the object removes itself.
// Spawned by EnemyRenderer as the death effect; mirrored scale (dir, 1, 1) is kept as it grows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class SpriteRenderer;
}

class DeathBurst : public engine::Behaviour {
public:
    float lifeTime = 0.4f;  ///< seconds of game time from spawn to removal
    float growth = 1.6f;    ///< scale factor reached at the end of its life

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float _age = 0;  // seconds of game time lived
    engine::Vec3 _startScale{1, 1, 1};
    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;  // found at wake, in the children too
    std::vector<float> _startAlpha;

    REFLECT_TYPE(DeathBurst)
};
