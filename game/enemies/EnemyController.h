#pragma once
// Base of every enemy controller. EnemyHealth only needs the knock-off hook; the walking, flying and
// special kinds override it with their own body handling.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

class EnemyController : public engine::Behaviour {
public:
    /// Kicks the enemy back; direction is (±1, 1), x pointing away from the blow. The base does nothing.
    /// May run inside a physics callback.
    virtual void KnockOff(engine::Vec2 direction);

    REFLECT_TYPE(EnemyController)
};
