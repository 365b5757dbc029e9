#pragma once
// Collider: a shape on a scene object that the physics world simulates. It attaches to the nearest Body
// on its own object or a parent; without one it is static, on a static body of its own. Triggers report
// overlaps (OnTriggerEnter/Stay/Exit) instead of pushing back.
//
// The shape follows its object: moving, rotating or scaling the object (or, for a child collider, its
// place under the body) reshapes the collider before the next physics step, without ending its contacts.
// Changing the collider's values or its object's layer at run time also takes effect before the next step:
// through the setters (and SceneObject::SetLayer) always; written to a field directly, only while the
// collider moves with an awake body (static colliders and sleeping bodies are not looked at each step).
// Every method may be called inside physics callbacks. Triggers on a static collider notice dynamic bodies
// only: two kinematic or static bodies never touch in Box2D.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace engine {

class Body;
class PhysicsSystem;

/// The geometry a collider hands to the world, in its host body's frame.
struct ColliderGeometry {
    enum class Kind { None, Polygon, Circle, Chain };
    Kind kind = Kind::None;
    Vec2 polygon[8];
    int polygonCount = 0;
    float radius = 0;                    ///< circle radius, or the rounding of a polygon (world units)
    Vec2 center;                         ///< circle centre
    std::vector<Vec2>* chain = nullptr;  ///< chain points (owned by the collider)
};

class Collider : public Component {
public:
    // Room for the one fixture most colliders have, taken at load rather than at the first switch-on.
    Collider() { fixtures_.reserve(1); }
    ~Collider() override;
    /// Out of the world and of every list of the system.
    bool ReadyForReuse() const override { return index_ < 0 && !queued_ && !ownStatic_ && fixtures_.empty(); }

    bool isTrigger = false;  ///< reports overlaps, never pushes
    float friction = 0.4f;   ///< 0 = ice; mixed with the other collider's as sqrt(a*b)
    float bounciness = 0;    ///< 0 = no bounce, 1 = elastic; the larger of the two applies
    bool oneWay = false;     ///< one-way platform: bodies pass up through it and stand on it
    Vec2 offset;             ///< centre of the shape in the object's local space (world units before scale)
    void SetIsTrigger(bool trigger) {
        isTrigger = trigger;
        Changed();
    }
    void SetFriction(float f) {
        friction = f;
        Changed();
    }
    void SetBounciness(float b) {
        bounciness = b;
        Changed();
    }
    void SetOffset(Vec2 o) {
        offset = o;
        Changed();
    }

    /// World-space box around the shape as the physics world has it (after the last step or creation).
    Bounds bounds() const;
    /// The Body this collider moves with; nullptr for a static collider.
    Body* attachedBody() const { return body_; }
    /// True while the collider takes part in the simulation (enabled, active, with a valid shape).
    bool simulated() const { return !fixtures_.empty(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Builds the shape in the host body's frame; `toHost` maps the object's local space to it.
    virtual void BuildGeometry(const Affine2& toHost, ColliderGeometry& out) = 0;
    /// True when a shape field changed since the shape was last built (checked before each step).
    virtual bool ShapeFieldsChanged() const = 0;

protected:
    /// Remembers the shape fields the current shape was built from.
    virtual void RememberShapeFields() = 0;
    /// Queues the collider for the next step's sync (a value its shape or material comes from changed).
    void Changed();

private:
    friend class PhysicsSystem;
    friend class Body;
    PhysicsSystem* system_ = nullptr;
    Body* body_ = nullptr;              // attached body, or null
    b2Body* host_ = nullptr;            // the b2 body holding the fixture (body_'s, or ownStatic_)
    b2Body* ownStatic_ = nullptr;       // static body made for a collider without a Body
    std::vector<b2Fixture*> fixtures_;  // one per shape; an edge has one per segment
    bool wantSimulated_ = false;        // between OnEnable and OnDisable
    int index_ = -1;                    // slot in the system's collider list; -1: not registered
    bool queued_ = false;               // in the system's queue for the next step
    int layer_ = -1;                    // layer the filter was last set from
    bool appliedTrigger_ = false;
    float appliedFriction_ = 0, appliedBounciness_ = 0;
    Affine2 toHost_{};  // object-local to host-frame matrix the shape was built with
    Vec2 hostPos_;      // own static body: object world pose it was placed at
    float hostDeg_ = 0;
    bool warnedShape_ = false;

    REFLECT_TYPE(Collider)
};

}  // namespace engine
