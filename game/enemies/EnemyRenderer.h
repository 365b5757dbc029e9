#pragma once
// Base of every enemy's presentation. EnemyHealth calls the two hooks; the kinds add their animator
// triggers and flashes. The base spawns the death effect so every enemy leaves something behind.
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

class EnemyRenderer : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> deathEffect;  ///< optional; spawned on death, mirrored by the blow

    /// The shield took damage. The base does nothing. May run inside a physics callback.
    virtual void SetHurtTrigger();
    /// The enemy died; dir is +1 when it lies right of the attack, else -1. Spawns `deathEffect` at this
    /// object's world position with local scale (dir, 1, 1). May run inside a physics callback.
    virtual void SetDeadTrigger(float dir);

    REFLECT_TYPE(EnemyRenderer)
};
