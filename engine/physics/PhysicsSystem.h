#pragma once
// PhysicsSystem: owns the Box2D world of a runtime, steps it once per fixed step, keeps bodies and
// transforms in step, and hands out trigger and collision callbacks after the step.
//
// Callbacks never run inside Box2D: contacts that begin or end during the step are collected and
// dispatched after it, to the behaviours on the collider's object and on its body's object, both sides.
// OnTriggerStay goes out every step for every touching trigger pair.
//
// Nothing is compared each step: bodies and colliders queue themselves when a setting changes, watched
// objects report transform and layer changes, and only bodies that may move (awake, or woken in the
// step) are written back. Sleeping bodies and static colliders cost nothing per step. A collider that is disabled or
// destroyed sends Exit to what it touched, at the next dispatch (after the next step, or at the end of the
// frame, whichever comes first). Anything done inside a callback takes effect after the dispatch.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScratchLists.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace engine {

class Body;

/// A collider's shape in world space, for debug drawing.
struct ColliderShape {
    enum class Kind { Polygon, Circle, Chain };
    const Collider* collider = nullptr;
    Kind kind = Kind::Polygon;
    const Vec2* points = nullptr;  ///< polygon corners (closed loop) or chain points (open), world units
    int pointCount = 0;
    Vec2 center;       ///< circle centre, world units
    float radius = 0;  ///< circle radius, or polygon rounding, world units
    bool isTrigger = false;
    bool isStatic = false;  ///< no body of its own, or a Static body
};

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep() override;
    void EndFrame() override;
    void OnObjectChanged(SceneObject& obj) override;

    /// The world (for engine code and benchmarks); never null.
    b2World& world() { return *world_; }
    /// True while Box2D is stepping; world changes made then wait until after the step.
    bool locked() const;
    /// Bodies stop being simulated after resting a while (default on).
    void SetAllowSleeping(bool allow);
    /// Goes up with every change to what any world holds where (a step; a body or collider made, enabled,
    /// moved, reshaped or removed; a world made or ended): what was read from a world is as it was while
    /// this stays the same. Changes made through world() directly are not counted.
    static uint64_t worldChanges();

    /// Visits every simulated collider's world-space shape. The points are valid during the call only.
    void ForEachCollider(const std::function<void(const ColliderShape&)>& fn) const;
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

    // ---- used by Body and Collider ----
    void SyncCollider(Collider& c);
    void SyncBody(Body& b);
    void ReleaseCollider(Collider& c);
    void ReleaseBody(Body& b);
    void EnsureBody(Body& b);
    /// Queues a body or collider whose settings changed for the next step.
    void QueueBody(Body& b);
    void QueueCollider(Collider& c);
    /// Lists a body among those that may move in the next step (it was woken or given a velocity).
    void ListAwake(Body& b);
    /// Sends the Exit callbacks queued by colliders that were disabled or destroyed since the last dispatch.
    void FlushEvents();
    /// Box2D's world pose of a collider's host body (position, angle in radians).
    bool HostPose(const Collider& c, Vec2& position, float& radians) const;
    /// Updates a body's mass data from its fields (after fixtures change).
    void ApplyMass(Body& b);

    class Listener;

private:
    friend class Listener;
    struct Pair {
        Ref<Collider> a, b;
        Collider* ra = nullptr;
        Collider* rb = nullptr;
        Ref<SceneObject> bodyA, bodyB;  // body objects when they differ from the collider's object
        int count = 0;                  // touching Box2D contacts (a chain touches with each segment)
        bool trigger = false;
        bool removed = false;
    };
    struct Event {
        enum Kind : unsigned char { Enter, Exit };
        Kind kind = Enter;
        bool trigger = false;
        Ref<Collider> a, b;
        Ref<SceneObject> bodyA, bodyB;
        ContactPoint points[Collision::kMaxContacts];  // seen from a: normal toward a
        int pointCount = 0;
        Vec2 velocityA, velocityB;
    };
    enum class Callback { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    void PreSolve(b2Contact* contact);
    bool ShouldPassOneWay(b2Contact* contact) const;
    static int FindPair(const std::vector<Pair>& pairs, const Collider* a, const Collider* b);
    void FillEvent(Event& e, b2Contact* contact, Collider* a, Collider* b) const;

    void CreateFixture(Collider& c);
    void DestroyFixture(Collider& c);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Reshape(Collider& c, const Affine2& toHost);
    Affine2 ToHost(const Collider& c, bool* underHost = nullptr) const;
    void PreStep();
    void PostStep();
    void SyncQueuedBody(Body& b);
    void SyncQueuedCollider(Collider& c);
    void ListWokenInStep();
    void ListBodiesOf(b2Contact* contact);
    void ErasePairsRemoved();
    void Unlist(Body& b);
    void WatchAbove(SceneObject& obj);
    void QueueCollidersBelow(SceneObject& obj);
    void SyncBodySettings(Body& b);
    void Dispatch();
    void DispatchEvent(const Event& e);
    void DeliverSide(SceneObject* obj, SceneObject* bodyObj, Callback kind, Collider& other, const Collision* col);
    void Deliver(SceneObject& obj, Callback kind, Collider& other, const Collision* col);
    void ApplyDeferred();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Collider*> colliders_;
    std::vector<Body*> bodies_;
    std::vector<Pair> solidPairs_;
    std::vector<Pair> triggerPairs_;  // walked every step for the stays
    std::vector<Body*> queuedBodies_;
    std::vector<Collider*> queuedColliders_;
    ScratchLists<Collider*> belowLists_;  // colliders under a body being made, reused
    std::vector<Body*> awake_;            // bodies that may move in the next step
    bool watching_ = false;               // the runtime tells this system of watched objects' changes
    bool writingPoses_ = false;           // the step's poses going back to the transforms
    bool pairRemoved_ = false;            // a pair ended since the lists were last swept
    std::vector<Event> events_;
    std::vector<b2Contact*> passing_;  // one-way contacts let through for their whole life
    std::vector<Ref<Component>> deferred_;
    std::vector<Vec2> scratch_;  // debug-draw points
    int dispatching_ = 0;
    Vec2 gravity_;
};

}  // namespace engine
