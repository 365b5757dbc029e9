#pragma once
// Keeps a child that carries its own (kinematic) Body at its authored place under its parent, every physics
// step. An enemy's hurt area uses it: a trigger attached to the enemy's own body would report every blade
// that touches it to the enemy as well, so one blow overlapping the body and the hurt area would count twice.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

class FollowParent : public engine::Behaviour {
public:
    /// Takes the local position to hold.
    void Awake() override;
    /// Puts the object back at that local position before the physics step moves anything.
    void FixedUpdate() override;

private:
    engine::Vec3 _offset;  // local position under the parent, world units

    REFLECT_TYPE(FollowParent)
};
