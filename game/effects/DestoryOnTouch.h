#pragma once
// Removes its object when it collides (a contact, not a trigger) with anything on destroyOnLayer. Every
// contact is logged, also those that do not destroy it.
#include "engine/core/Component.h"
#include "engine/core/Project.h"
#include "engine/data/Reflection.h"

class DestoryOnTouch : public engine::Behaviour {
public:
    engine::LayerMask destroyOnLayer;  ///< layers whose touch destroys this object

    /// Runs after the physics step; destroying here takes effect after the dispatch.
    void OnCollisionEnter(const engine::Collision& collision) override;

    REFLECT_TYPE(DestoryOnTouch)
};
