#pragma once
// Eyeballs that watch the hero: each pupil keeps its distance from the eye's centre (taken from where the
// scene puts it) and turns towards the object tagged "Player" every frame. Without a hero the pupils stay.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class SceneObject;
}

class BossEyeBallController : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;             ///< the hero, found by tag when it wakes
    std::vector<engine::Ref<engine::SceneObject>> eyes;  ///< the pupils, children of this eye
    std::vector<float> radius;                           ///< world units, one per pupil, taken at wake

    /// Below this distance the hero is on the eye's centre and the pupils look straight out.
    static constexpr float kMinDistance = 0.00001f;

    void Awake() override;
    void LateUpdate() override;

    REFLECT_TYPE(BossEyeBallController)
};
