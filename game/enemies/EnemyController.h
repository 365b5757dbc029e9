#pragma once
// Base of every enemy that moves on a physics body: the body and collider, the facing, the knock-off and
// the hurt period after it, and the two sensing casts ground walkers use (floor below, turn ahead).
// Kinds override waking, the physics step and KnockOff; an override of Awake or FixedUpdate calls this
// base first. Without a Body or collider the enemy logs a warning once and skips what needs them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsProbe.h"

namespace engine {
class Body;
class Collider;
class PhysicsSystem;
}  // namespace engine

class EnemyController : public engine::Behaviour {
public:
    bool IsGround = false;             ///< last ground check; written by the walkers every physics step
    float facingDirection = 1;         ///< +1 faces right (positive x), -1 left
    float knockOffTime = 0.3f;         ///< seconds of game time the hurt period lasts after a knock-off
    float groundCheckDistance = 0.1f;  ///< world units; half the length of the ground ray
    engine::Vec2 knockOffSpeed{4, 4};  ///< world units per second given on each axis by a knock-off

    /// True while the hurt period after a knock-off runs; walkers do not steer then.
    virtual bool IsHurt() const { return _knockCounter > 0; }
    /// Takes the body and collider of this object and hashes the sensing masks.
    void Awake() override;
    /// Counts the hurt period down by one fixed step. Overrides call this first.
    void FixedUpdate() override;
    /// Starts a hurt period and replaces the velocity by direction x knockOffSpeed per axis; direction is
    /// (±1, 1), x pointing away from the blow. May run inside a physics callback.
    virtual void KnockOff(engine::Vec2 direction);

    /// Is there floor ("Ground", "Platform" or "Wall") within groundCheckDistance below the collider.
    /// May run inside a physics callback.
    bool GroundCheck() const;
    /// Is there a "Ground" or "Wall" face within forwardDistance (world units) ahead, or no floor under
    /// the leading edge. May run inside a physics callback.
    bool CheckForObstacle(float forwardDistance) const;

    float knockCounter() const { return _knockCounter; }

protected:
    /// Looks up once what this step's GroundCheck and CheckForObstacle(forwardDistance) cast against; the
    /// walkers call it first in their physics step. Without it (or after anything moved) they ask the world.
    void GatherSensing(float forwardDistance);

    engine::Ref<engine::Body> _body;
    engine::Ref<engine::Collider> m_Collider;
    engine::LayerMask _obstacleLayer;  // floor: Ground, Platform, Wall
    engine::LayerMask _wallLayer;      // blocks forward movement: Ground, Wall
    float _knockCounter = 0;           // seconds of the hurt period left

private:
    // The collider's bounds as gathered, while the world stands still; read afresh otherwise.
    engine::Bounds SensingBounds(const engine::Collider& collider) const;
    engine::PhysicsProbe _sensing;  // what the sensing casts of this step meet
    engine::PhysicsSystem* _physics = nullptr;
    const engine::Collider* _sensedCollider = nullptr;
    engine::Bounds _sensedBounds;

    REFLECT_TYPE(EnemyController)
};
