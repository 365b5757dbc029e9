#pragma once
// A shot an enemy launched: its trigger hurts the hero through the EnemyAttack of its object, and the first
// thing it touches on destroyOnLayer (the floor, a wall, the hero) ends it, leaving impactEffect behind.
// It is removed after the physics step that saw the touch, so the hero's health has seen it first.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Project.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

class EnemyProjectile : public engine::Behaviour {
public:
    engine::LayerMask destroyOnLayer;                ///< layers whose touch ends the shot
    std::shared_ptr<engine::Template> impactEffect;  ///< optional; spawned where it ends

    void OnTriggerEnter(engine::Collider& other) override;
    /// A touch seen in the last physics step ends the shot before the next one.
    void FixedUpdate() override;
    void Update() override;

    bool hasHit() const { return _hit; }

private:
    void End();
    bool _hit = false;

    REFLECT_TYPE(EnemyProjectile)
};
