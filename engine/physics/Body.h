#pragma once
// Body: makes its object a physics body. Colliders on the object and on its children move with it.
// After every physics step the body writes its object's position and rotation; a position or rotation
// written by code (Transform::SetPosition/SetRotation, or localPosition/localRotation of the object)
// moves the body there before the next step, keeping its velocity. Moving the object's parent does not
// carry the body along: bodies belong on root objects or on parents that stay put.
//
// Changing a setting at run time (mass, gravityScale, drag, freezeRotation, bodyType) takes effect before
// the next step: through its setter always; written to the field directly, only while the body is awake
// (a sleeping body is not looked at until something wakes it). Every method may be called inside physics
// callbacks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };

class PhysicsSystem;

class Body : public Component {
public:
    // Room for a collider, taken at load rather than at the first switch-on.
    Body() { colliders_.reserve(1); }
    ~Body() override;
    /// Out of the world and of every list of the system.
    bool ReadyForReuse() const override { return !b2_ && index_ < 0 && !queued_ && colliders_.empty(); }

    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;          ///< exact mass: an impulse of dv on mass 1 changes the velocity by dv
    float gravityScale = 1;  ///< factor on the world's gravity; 0 floats
    bool freezeRotation = false;
    float linearDrag = 0;       ///< velocity damping per second (0 = none)
    float angularDrag = 0.05f;  ///< angular velocity damping per second
    void SetBodyType(BodyType type) {
        bodyType = type;
        Changed();
    }
    void SetMass(float m) {
        mass = m;
        Changed();
    }
    void SetGravityScale(float scale) {
        gravityScale = scale;
        Changed();
    }
    void SetFreezeRotation(bool freeze) {
        freezeRotation = freeze;
        Changed();
    }
    void SetLinearDrag(float drag) {
        linearDrag = drag;
        Changed();
    }
    void SetAngularDrag(float drag) {
        angularDrag = drag;
        Changed();
    }

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Changes the velocity by impulse / mass at once (impulse at the centre of mass).
    void AddImpulse(Vec2 impulse);
    /// Applies a force (mass * world units / s^2) during the next step only.
    void AddForce(Vec2 force);
    /// World position of the body's origin (its object's position) as the physics world has it.
    Vec2 position() const;
    /// World rotation in degrees as the physics world has it.
    float rotation() const;
    /// Moves the body to a world position during the next step, sweeping and pushing what is in the way
    /// (for kinematic bodies; a dynamic body is carried there too). The velocity is left as it was.
    void MovePosition(Vec2 worldPosition);
    /// True while the body moves or may move; a resting body falls asleep after a while.
    bool awake() const;
    void WakeUp();

    /// Fills `buffer` with the touching contacts of this body's colliders that pass the filter, one entry
    /// per contact point, normals pointing from the touched collider toward this body; trigger contacts
    /// only when filter.useTriggers. Returns the number written (at most capacity). Never allocates.
    int GetContacts(const ContactFilter& filter, ContactPoint* buffer, int capacity) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider;
    /// Queues the body for the next step's sync (a setting changed, or a move was asked for).
    void Changed();
    /// Lists the body among those that may move in the next step.
    void Woken();

    PhysicsSystem* system_ = nullptr;
    b2Body* b2_ = nullptr;
    int index_ = -1;                    // slot in the system's body list
    int awakeSlot_ = -1;                // slot in the system's list of bodies that may move
    bool queued_ = false;               // in the system's queue for the next step
    bool wantEnabled_ = false;          // between OnEnable and OnDisable
    std::vector<Collider*> colliders_;  // attached colliders with a place in the world

    // What the b2 body was last given, so a sync applies only what changed.
    BodyType appliedType_ = BodyType::Dynamic;
    float appliedMass_ = -1, appliedGravity_ = 1, appliedLinearDrag_ = 0, appliedAngularDrag_ = 0;
    bool appliedFreeze_ = false;
    // The transform as the body last wrote or read it, to notice code moving the object, and the b2
    // pose at that moment, to write the transform only when the body moved.
    unsigned transformVersion_ = 0;
    Vec2 syncedPosition_;
    float syncedAngle_ = 0;
    Vec3 lastLocalPosition_;
    float lastLocalRotation_ = 0;
    // MovePosition: target for the next step and the velocity to restore after it.
    bool moving_ = false;
    Vec2 moveTarget_;
    Vec2 velocityBeforeMove_;
    float angularBeforeMove_ = 0;
    // Values given before the b2 body exists.
    Vec2 pendingVelocity_;
    float pendingAngular_ = 0;

    REFLECT_TYPE(Body)
};

}  // namespace engine

REFLECT_ENUM(engine::BodyType, "Dynamic", "Kinematic", "Static")
