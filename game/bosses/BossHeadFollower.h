#pragma once
// Moves the boss's head after the point its clips animate, easing in so that a clip that starts somewhere
// else than the last one ended (a dying window opened mid-sweep) glides instead of jumping.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class SceneObject;
}

class BossHeadFollower : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;  ///< the animated point
    float sharpness = 12;                     ///< per second: the share of the gap closed grows with it

    void Start() override;
    void LateUpdate() override;

    REFLECT_TYPE(BossHeadFollower)
};
