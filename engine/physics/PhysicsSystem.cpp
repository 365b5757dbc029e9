/*
 * Mirrors Body and Collider components into a Box2D world, steps it, and turns its contacts into
 * behaviour callbacks. FixedStep first pushes queued component changes into Box2D, then steps,
 * writes the new poses back to the transforms and finally dispatches. Contact callbacks from Box2D
 * only record pairs and events; behaviours run later, once the world is unlocked. Creation and
 * removal asked for while it is locked wait in deferred_. The lists of bodies, colliders and awake
 * bodies are unordered: the last entry fills a gap, and each component stores its own slot.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
// The constant exists for its initialiser, which registers the factory during static
// initialisation.
const bool registered = RegisterSystem([](Runtime&) { return std::make_unique<PhysicsSystem>(); });

// One count for the whole process, shared by every PhysicsSystem. PhysicsProbe compares it for
// equality with the value it saw when gathering, so a needless increment only sends casts to the
// world, while a missed one would let a probe answer from stale data.
uint64_t g_worldChanges = 0;

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
// Positions and angles the physics library can take without tripping its assertions.
bool UsablePose(Vec2 pos, float deg) {
    // The limit is inclusive and holds for each axis alone. The angle only has to be finite.
    constexpr float kFar = 1e6f;
    return std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(deg) && std::fabs(pos.x) <= kFar &&
           std::fabs(pos.y) <= kFar;
}
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(const b2Fixture* f) {
    // CreateFixture stores the Collider pointer here. The const_cast is needed only to reach the
    // accessor; nothing is written.
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    // Dynamic, and any value outside the enum, ends up here.
    return b2_dynamicBody;
}

bool Same(const Affine2& x, const Affine2& y) {
    // Exact comparison is intended: the smallest difference counts as a change. A matrix holding a
    // NaN never equals itself and so counts as changed each time.
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The object's world pose; root objects (most bodies) skip the matrix walk.
void WorldPose(const SceneObject& o, Vec2& pos, float& degrees) {
    const Transform& t = o.transform;
    if (!o.parent()) {
        pos = t.localPosition.xy();
        degrees = t.localRotation;
    } else {
        pos = t.position().xy();
        degrees = t.rotation();
    }
}

// Sets a shape from geometry; false when Box2D could not use it.
bool PolygonFrom(const ColliderGeometry& g, b2PolygonShape& s) {
    b2Vec2 v[b2_maxPolygonVertices];
    // Vertices beyond Box2D's limit are dropped.
    int n = std::min(g.polygonCount, static_cast<int>(b2_maxPolygonVertices));
    for (int i = 0; i < n; ++i) v[i] = B(g.polygon[i]);
    // The area must be clear of Box2D's welding tolerance or its hull step gives up.
    float area2 = 0;
    // The shoelace sum gives twice the signed area, and fabs below accepts either winding. A 0.1
    // by 0.1 square gives 0.02 and passes; a 0.005 by 0.01 one gives 0.0001 and is refused.
    for (int i = 0; i < n; ++i) area2 += b2Cross(v[i], v[(i + 1) % n]);
    if (n < 3 || std::fabs(area2) < 2e-4f) return false;
    s.Set(v, n);
    // The radius never drops below Box2D's own polygon skin; a larger one from the geometry rounds
    // the corners.
    s.m_radius = std::max(b2_polygonRadius, g.radius);
    return true;
}
}  // namespace

// ---------------------------------------------------------------- Box2D callbacks

class PhysicsSystem::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsSystem& s) : s_(s) {}
    void BeginContact(b2Contact* c) override { s_.OnBegin(c); }
    void EndContact(b2Contact* c) override { s_.OnEnd(c); }
    void PreSolve(b2Contact* c, const b2Manifold*) override { s_.PreSolve(c); }
    // Takes the place of Box2D's category and mask filter. It reads the cached layer_, not the
    // object's current layer, so a layer change takes effect only once SyncQueuedCollider has
    // updated the cache and refiltered the fixtures. A fixture without a collider collides with
    // everything.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        return ProjectSettings::instance().Collides(ca->layer_, cb->layer_);
    }

private:
    PhysicsSystem& s_;
};

PhysicsSystem::PhysicsSystem() {
    ++g_worldChanges;
    // Kept so that PreStep can tell when the project setting changes and wake the bodies.
    gravity_ = ProjectSettings::instance().gravity;
    world_ = std::make_unique<b2World>(B(gravity_));
    listener_ = std::make_unique<Listener>(*this);
    // The world holds plain pointers to the listener, in both roles, so the listener must stay
    // alive until the destructor clears them.
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    // Room for a busy level, so steady play never grows these.
    colliders_.reserve(512);
    bodies_.reserve(256);
    solidPairs_.reserve(512);
    triggerPairs_.reserve(128);
    queuedBodies_.reserve(64);
    queuedColliders_.reserve(64);
    awake_.reserve(256);
    events_.reserve(256);
    passing_.reserve(32);
    deferred_.reserve(32);
    scratch_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
    ++g_worldChanges;
    // Components normally leave first; any still here must not reach into a deleted world later.
    for (Collider* c : colliders_) {
        // The fixtures belong to the world, so the pointers are dropped without destroying
        // anything. A null system_ and an index_ of -1 make later queue calls on the collider do
        // nothing.
        c->fixtures_.clear();
        c->host_ = c->ownStatic_ = nullptr;
        c->body_ = nullptr;
        c->index_ = -1;
        c->queued_ = false;
        c->system_ = nullptr;
    }
    for (Body* b : bodies_) {
        b->b2_ = nullptr;
        b->index_ = -1;
        b->awakeSlot_ = -1;
        b->queued_ = false;
        b->colliders_.clear();
        b->system_ = nullptr;
    }
    // With both pointers cleared, tearing down the world cannot call back into a system that is
    // already being destroyed.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

bool PhysicsSystem::locked() const { return world_->IsLocked(); }

uint64_t PhysicsSystem::worldChanges() { return g_worldChanges; }

void PhysicsSystem::SetAllowSleeping(bool allow) {
    world_->SetAllowSleeping(allow);
    if (!allow)
        for (Body* b : bodies_) ListAwake(*b);  // Box2D woke them all
}

// ---------------------------------------------------------------- change tracking

void PhysicsSystem::QueueBody(Body& b) {
    // The queued_ flag keeps repeated requests to one entry. PreStep clears it just before
    // syncing, so a change made during that sync can queue the body again.
    if (b.queued_ || b.system_ != this || !b.b2_) return;
    b.queued_ = true;
    queuedBodies_.push_back(&b);
}

void PhysicsSystem::QueueCollider(Collider& c) {
    // A negative index_ means the collider is not attached. Attach reads all its fields afresh, so
    // there is nothing to queue.
    if (c.queued_ || c.system_ != this || c.index_ < 0) return;
    c.queued_ = true;
    queuedColliders_.push_back(&c);
}

void PhysicsSystem::ListAwake(Body& b) {
    // awake_ holds the bodies that may move, not strictly those awake: a sleeping one may sit in
    // it until PostStep drops it. awakeSlot_ is the body's position in the list, or -1 when it is
    // not listed.
    if (b.awakeSlot_ >= 0 || !b.b2_ || b.system_ != this) return;
    b.awakeSlot_ = static_cast<int>(awake_.size());
    awake_.push_back(&b);
}

void PhysicsSystem::Unlist(Body& b) {
    if (b.awakeSlot_ < 0) return;
    // Unlisting A from [A, B, C] leaves [C, B], with C's slot now 0. If b is itself the last entry
    // it is written over itself, so its slot must be set to -1 after the move, not before.
    Body* last = awake_.back();
    awake_[static_cast<size_t>(b.awakeSlot_)] = last;
    last->awakeSlot_ = b.awakeSlot_;
    awake_.pop_back();
    b.awakeSlot_ = -1;
}

void PhysicsSystem::WatchAbove(SceneObject& obj) {
    // The watcher is registered on first need, so a runtime with no physics components never gets
    // one from here.
    if (!watching_) {
        runtime().SetObjectWatcher(this);
        watching_ = true;
    }
    // A parent's move, turn or scale moves the collider too.
    for (SceneObject* o = &obj; o; o = o->parent()) o->Watch();
}

namespace {
// dynamic_cast for the components of moved objects, which move every step. Its answer depends on the
// component's type alone, and for a type that is not the one asked for it compares type names up the whole
// chain of bases: each type's answer is kept instead (found by its name's address, which is one object per
// type in a binary; a type met under a second address only costs a second entry).
template <class T> T* PhysicsPart(Component* c) {
    // Each T has its own table, searched linearly because the number of component types is small.
    static std::vector<std::pair<const char*, bool>> g_answers;
    // Must come before typeid, which throws when given a dereferenced null pointer.
    if (!c) return nullptr;
    const char* type = typeid(*c).name();
    for (const auto& [name, is] : g_answers)
        if (name == type) return is ? static_cast<T*>(c) : nullptr;
    T* part = dynamic_cast<T*>(c);
    g_answers.emplace_back(type, part != nullptr);
    return part;
}
}  // namespace

void PhysicsSystem::QueueCollidersBelow(SceneObject& obj) {
    // Every collider in the subtree is queued, since its matrix into the host frame may depend on
    // any object above it. SyncQueuedCollider finds out whether anything really changed.
    for (const auto& comp : obj.components())
        if (auto* c = PhysicsPart<Collider>(comp.get())) QueueCollider(*c);
    for (const auto& child : obj.children()) QueueCollidersBelow(*child);
}

void PhysicsSystem::OnObjectChanged(SceneObject& obj) {
    // PostStep writes poses into the transforms itself. Without this test each moving body would
    // report its own write-back as a move made by code.
    if (writingPoses_) return;
    for (const auto& comp : obj.components())
        if (auto* b = PhysicsPart<Body>(comp.get())) QueueBody(*b);
    QueueCollidersBelow(obj);
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::EnsureBody(Body& b) {
    // Counted even when the call turns out to do nothing, which costs a probe at most a trip to
    // the world.
    ++g_worldChanges;
    if (b.b2_ || b.IsDestroying()) return;
    // Box2D cannot create bodies while it is stepping. The deferred entry comes back through
    // SyncBody, which calls this method again.
    if (locked()) {
        deferred_.emplace_back(&b);
        return;
    }
    b2BodyDef def;
    def.type = ToB2(b.bodyType);
    Vec2 pos;
    float deg = 0;
    WorldPose(b.sceneObject(), pos, deg);
    def.position = B(pos);
    // Components keep angles in degrees and Box2D in radians; the conversion is made at each
    // crossing.
    def.angle = deg * math::Deg2Rad;
    // Velocities given to the body before it existed in Box2D are carried over here.
    def.linearVelocity = B(b.pendingVelocity_);
    def.angularVelocity = b.pendingAngular_ * math::Deg2Rad;
    def.fixedRotation = b.freezeRotation;
    def.gravityScale = b.gravityScale;
    def.linearDamping = std::max(0.f, b.linearDrag);
    def.angularDamping = std::max(0.f, b.angularDrag);
    def.enabled = b.wantEnabled_;
    // ListWokenInStep and ListBodiesOf find the Body through this pointer. The static bodies that
    // Attach makes for lone colliders leave it at zero, which is how those are told apart.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.b2_ = world_->CreateBody(&def);
    b.system_ = this;
    b.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    // The applied values record what Box2D was last given. Fields can be written directly, without
    // a setter, so SyncBodySettings finds changes by comparing against them.
    b.appliedType_ = b.bodyType;
    b.appliedGravity_ = b.gravityScale;
    b.appliedLinearDrag_ = b.linearDrag;
    b.appliedAngularDrag_ = b.angularDrag;
    b.appliedFreeze_ = b.freezeRotation;
    const Transform& t = b.transform();
    b.transformVersion_ = t.version();
    b.lastLocalPosition_ = t.localPosition;
    b.lastLocalRotation_ = t.localRotation;
    // Read back from Box2D instead of taken from pos and deg, because PostStep compares exactly
    // and a rounding difference would pass for movement.
    b.syncedPosition_ = V(b.b2_->GetPosition());
    b.syncedAngle_ = b.b2_->GetAngle();
    ApplyMass(b);
    WatchAbove(b.sceneObject());
    ListAwake(b);

    // Colliders below that were placed before this body existed move over to it.
    auto lease = belowLists_.Take();
    std::vector<Collider*>& below = *lease;
    b.sceneObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        // Colliders not yet attached are left to their own Attach, and those already on this body
        // need nothing.
        if (c->index_ < 0 || c->body_ == &b) continue;
        // A collider under a nested body belongs to that nearer body and stays there.
        if (c->sceneObject().GetComponentInParent<Body>() != &b) continue;
        Detach(*c);
        Attach(*c);
    }
}

void PhysicsSystem::SyncBody(Body& b) {
    ++g_worldChanges;
    if (locked()) {
        deferred_.emplace_back(&b);
        return;
    }
    if (b.IsDestroying()) return;
    // A body created here already starts with wantEnabled_, so the comparison below acts only on
    // one that existed before.
    EnsureBody(b);
    if (b.b2_ && b.b2_->IsEnabled() != b.wantEnabled_) {
        b.b2_->SetEnabled(b.wantEnabled_);
        ListAwake(b);
    }
}

void PhysicsSystem::ReleaseBody(Body& b) {
    ++g_worldChanges;
    if (locked()) {
        Log::Error("Physics: a body was deleted during the physics step: " + b.sceneObject().Path());
        return;
    }
    // Detach removes each collider from b.colliders_, so the loops walk a copy. The copy is also
    // needed at the end, to find new hosts.
    std::vector<Collider*> attached = b.colliders_;
    for (Collider* c : attached) Detach(*c);
    if (b.b2_) {
        world_->DestroyBody(b.b2_);
        b.b2_ = nullptr;
    }
    Unlist(b);
    if (b.queued_) {
        // The entry is set to null and not erased, so PreStep can walk the queue by index while a
        // sync releases something. Its loops skip null entries.
        std::replace(queuedBodies_.begin(), queuedBodies_.end(), &b, static_cast<Body*>(nullptr));
        b.queued_ = false;
    }
    if (b.index_ >= 0) {
        // The last body takes over the freed slot. When b is itself the last, index_ is set to -1
        // only after the move, so the order matters.
        Body* last = bodies_.back();
        bodies_[static_cast<size_t>(b.index_)] = last;
        last->index_ = b.index_;
        bodies_.pop_back();
        b.index_ = -1;
    }
    // Colliders that live on find another body above, or become static.
    for (Collider* c : attached)
        if (c->wantSimulated_ && !c->IsDestroying()) SyncCollider(*c);
}

void PhysicsSystem::ApplyMass(Body& b) {
    if (!b.b2_) return;
    // Records the requested mass, not the corrected one, so a body left at mass 0 does not look
    // changed at each sync. It is set before the type test because a later switch to dynamic marks
    // the mass dirty anyway.
    b.appliedMass_ = b.mass;
    if (b.b2_->GetType() != b2_dynamicBody) return;
    float m = b.mass;
    // Written as a negation so that NaN fails it too.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Warning("Body mass must be above 0 on " + b.sceneObject().Path() + "; using 0.0001");
        m = 1e-4f;
    }
    // Box2D derives mass from density and area; keep its centre and inertia shape, set the mass exactly.
    b.b2_->ResetMassData();
    b2MassData derived;
    b.b2_->GetMassData(&derived);
    b2MassData md;
    md.mass = m;
    md.center = derived.center;
    // Box2D gives inertia about the body's origin, so the part due to the centre's offset is taken
    // off, the rest is scaled by the mass ratio, and the offset is added back for the new mass.
    // With derived mass 2, inertia 3 and the centre 1 away, 1 remains about the centre; for mass 4
    // the result is 1 * 2 + 4 * 1 = 6. Without a usable shape the inertia is 0, and torques do not
    // turn the body.
    float c2 = b2Dot(derived.center, derived.center);
    float aboutCenter = derived.I - derived.mass * c2;
    md.I = (derived.mass > 0 && aboutCenter > 0) ? aboutCenter * (m / derived.mass) + m * c2 : 0;
    b.b2_->SetMassData(&md);
}

void PhysicsSystem::SyncBodySettings(Body& b) {
    b2Body* x = b.b2_;
    // Several changes below make Box2D recompute the mass from density. They only mark it dirty,
    // so ApplyMass runs once, at the end, after the last of them.
    bool massDirty = b.mass != b.appliedMass_;
    if (b.bodyType != b.appliedType_) {
        x->SetType(ToB2(b.bodyType));
        b.appliedType_ = b.bodyType;
        massDirty = true;
    }
    if (b.gravityScale != b.appliedGravity_) {
        x->SetGravityScale(b.gravityScale);
        b.appliedGravity_ = b.gravityScale;
        // A sleeping body is not simulated and would otherwise hang where it is under the new
        // gravity.
        x->SetAwake(true);
    }
    if (b.linearDrag != b.appliedLinearDrag_) {
        x->SetLinearDamping(std::max(0.f, b.linearDrag));
        b.appliedLinearDrag_ = b.linearDrag;
    }
    if (b.angularDrag != b.appliedAngularDrag_) {
        x->SetAngularDamping(std::max(0.f, b.angularDrag));
        b.appliedAngularDrag_ = b.angularDrag;
    }
    if (b.freezeRotation != b.appliedFreeze_) {
        x->SetFixedRotation(b.freezeRotation);  // resets the mass from density
        b.appliedFreeze_ = b.freezeRotation;
        massDirty = true;
    }
    if (massDirty) ApplyMass(b);
}

// ---------------------------------------------------------------- colliders

void PhysicsSystem::SyncCollider(Collider& c) {
    ++g_worldChanges;
    if (locked()) {
        deferred_.emplace_back(&c);
        return;
    }
    // Compares what is wanted with what exists, so repeated calls, and repeated entries in
    // deferred_, change nothing after the first.
    bool want = c.wantSimulated_ && !c.IsDestroying();
    bool has = c.index_ >= 0;
    if (want && !has) Attach(c);
    else if (!want && has) Detach(c);
}

void PhysicsSystem::ReleaseCollider(Collider& c) {
    ++g_worldChanges;
    // Cleared first, so that neither a deferred entry nor ReleaseBody's final loop attaches the
    // collider again.
    c.wantSimulated_ = false;
    if (locked()) {
        Log::Error("Physics: a collider was deleted during the physics step: " + c.sceneObject().Path());
        return;
    }
    if (c.index_ >= 0) Detach(c);
}

void PhysicsSystem::Attach(Collider& c) {
    // The nearest body above becomes the host and is created now if needed, so body and collider
    // may be enabled in either order. If EnsureBody creates nothing, as for a body being
    // destroyed, the collider gets a static body of its own.
    Body* body = c.sceneObject().GetComponentInParent<Body>();
    if (body) {
        EnsureBody(*body);
        if (!body->b2_) body = nullptr;
    }
    if (c.index_ >= 0) return;  // the new body already took it in
    if (body) {
        c.body_ = body;
        c.host_ = body->b2_;
        body->colliders_.push_back(&c);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        // The pose is kept in hostPos_ and hostDeg_ because SyncQueuedCollider compares against it
        // to see whether the object has moved.
        WorldPose(c.sceneObject(), c.hostPos_, c.hostDeg_);
        def.position = B(c.hostPos_);
        def.angle = c.hostDeg_ * math::Deg2Rad;
        c.ownStatic_ = world_->CreateBody(&def);
        c.host_ = c.ownStatic_;
    }
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    WatchAbove(c.sceneObject());
    // Set before the fixture exists, since the collision filter reads layer_ and not the object.
    c.layer_ = c.sceneObject().layer();
    CreateFixture(c);
    // Adding a fixture with density makes Box2D recompute the body's mass, so the configured mass
    // is put back.
    if (c.body_) ApplyMass(*c.body_);
}

void PhysicsSystem::Detach(Collider& c) {
    if (c.queued_) {
        // Nulled in place for the same reason as in ReleaseBody: the queue may be in the middle of
        // a walk.
        std::replace(queuedColliders_.begin(), queuedColliders_.end(), &c, static_cast<Collider*>(nullptr));
        c.queued_ = false;
    }
    DestroyFixture(c);  // ends its contacts: their Exit events are queued here
    if (Body* b = c.body_) {
        std::erase(b->colliders_, &c);
        c.body_ = nullptr;
        // The remaining shapes give another centre of mass and inertia. A body on its way out is
        // not worth the work.
        if (b->b2_ && !b->IsDestroying()) ApplyMass(*b);
    }
    if (c.ownStatic_) {
        // Safe only after DestroyFixture above, which reaches the fixtures through host_, the same
        // body.
        world_->DestroyBody(c.ownStatic_);
        c.ownStatic_ = nullptr;
    }
    c.host_ = nullptr;
    if (c.index_ >= 0) {
        Collider* last = colliders_.back();
        colliders_[static_cast<size_t>(c.index_)] = last;
        last->index_ = c.index_;
        colliders_.pop_back();
        c.index_ = -1;
    }
}

Affine2 PhysicsSystem::ToHost(const Collider& c, bool* underHost) const {
    const SceneObject& obj = c.sceneObject();
    const SceneObject* host = c.body_ ? &c.body_->sceneObject() : &obj;
    // A Box2D body has a position and an angle but no scale, so the host's world scale is built
    // into the shape. With a host scale of 2 and a child at x = 3, the child's local x of 0.5
    // lands at (0.5 + 3) * 2 = 7 in the host frame.
    Vec3 s = host->parent() ? host->transform.lossyScale() : host->transform.localScale;
    Affine2 m{s.x, 0, 0, s.y, 0, 0};
    if (underHost) *underHost = true;
    if (host != &obj) {
        Affine2 chain;
        const SceneObject* o = &obj;
        // Parents multiply from the left as the walk climbs. Reaching the root without meeting the
        // host means the collider was moved elsewhere in the tree, and the matrix must then not be
        // used.
        for (; o && o != host; o = o->parent()) chain = o->transform.LocalMatrix() * chain;
        if (!o && underHost) *underHost = false;  // moved out from under its body
        m = m * chain;
    }
    return m;
}

void PhysicsSystem::CreateFixture(Collider& c) {
    Affine2 m = ToHost(c);
    c.toHost_ = m;
    ColliderGeometry g;
    c.BuildGeometry(m, g);
    // Recorded even when the geometry turns out unusable, so a bad shape is not rebuilt at each
    // sync, only when a field or the matrix changes.
    c.RememberShapeFields();
    c.appliedTrigger_ = c.isTrigger;
    c.appliedFriction_ = c.friction;
    c.appliedBounciness_ = c.bounciness;
    if (!c.host_) return;

    b2FixtureDef fd;
    fd.friction = std::max(0.f, c.friction);
    fd.restitution = std::max(0.f, c.bounciness);
    fd.isSensor = c.isTrigger;
    fd.density = c.isTrigger ? 0.f : 1.f;  // the density only shapes the centre of mass and inertia
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    bool ok = false;
    switch (g.kind) {
        case ColliderGeometry::Kind::Polygon: {
            b2PolygonShape s;
            // The shapes here can live on the stack because Box2D copies a shape when it creates
            // the fixture.
            if ((ok = PolygonFrom(g, s))) {
                fd.shape = &s;
                c.fixtures_.push_back(c.host_->CreateFixture(&fd));
            }
            break;
        }
        case ColliderGeometry::Kind::Circle: {
            b2CircleShape s;
            s.m_p = B(g.center);
            s.m_radius = g.radius;
            fd.shape = &s;
            c.fixtures_.push_back(c.host_->CreateFixture(&fd));
            ok = true;
            break;
        }
        case ColliderGeometry::Kind::Chain: {
            // Separate two-sided segments: Box2D's chains only collide from one side.
            const std::vector<Vec2>& p = *g.chain;
            // A chain of n points makes n - 1 fixtures, so 4 points give 3. Writing i + 1 < size
            // keeps an empty list from wrapping around.
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                b2EdgeShape e;
                e.SetTwoSided(B(p[i]), B(p[i + 1]));
                fd.shape = &e;
                c.fixtures_.push_back(c.host_->CreateFixture(&fd));
            }
            ok = !c.fixtures_.empty();
            break;
        }
        case ColliderGeometry::Kind::None: break;
    }
    // warnedShape_ limits the warning to one per bad spell; a usable shape clears it, so a later
    // failure is logged again.
    if (!ok && !c.warnedShape_) {
        Log::Warning("Collider has no usable shape (too small or not finite): " + Runtime::Describe(&c));
        c.warnedShape_ = true;
    }
    if (ok) c.warnedShape_ = false;
}

void PhysicsSystem::DestroyFixture(Collider& c) {
    // Without a host there is no body to remove them from, so the pointers are only forgotten.
    if (!c.host_) {
        c.fixtures_.clear();
        return;
    }
    // Box2D ends the touching contacts in this call, which runs OnEnd and queues Exit events. It
    // also resets the body's mass from density, so callers that keep the body apply the mass
    // again.
    for (b2Fixture* f : c.fixtures_) c.host_->DestroyFixture(f);
    c.fixtures_.clear();
}

void PhysicsSystem::Reshape(Collider& c, const Affine2& m) {
    ColliderGeometry g;
    c.BuildGeometry(m, g);
    // Changing the existing fixture keeps its contacts, so a collider that scales smoothly does
    // not send Exit and Enter at each change. This works only while the kind of shape and the
    // number of fixtures stay the same.
    bool inPlace = false;
    if (!c.fixtures_.empty()) {
        b2Shape* s0 = c.fixtures_.front()->GetShape();
        switch (g.kind) {
            case ColliderGeometry::Kind::Polygon:
                if (c.fixtures_.size() == 1 && s0->GetType() == b2Shape::e_polygon) {
                    b2PolygonShape fresh;
                    // When the new polygon is unusable inPlace stays false, and the rebuild below
                    // removes the old fixture and logs the warning.
                    if (PolygonFrom(g, fresh)) {
                        *static_cast<b2PolygonShape*>(s0) = fresh;
                        inPlace = true;
                    }
                }
                break;
            case ColliderGeometry::Kind::Circle:
                if (c.fixtures_.size() == 1 && s0->GetType() == b2Shape::e_circle) {
                    auto* s = static_cast<b2CircleShape*>(s0);
                    s->m_p = B(g.center);
                    s->m_radius = g.radius;
                    inPlace = true;
                }
                break;
            case ColliderGeometry::Kind::Chain:
                // Each fixture is one segment, so 3 fixtures fit a chain of 4 points. A different
                // number of points needs a rebuild.
                if (c.fixtures_.size() + 1 == g.chain->size()) {
                    const std::vector<Vec2>& p = *g.chain;
                    for (size_t i = 0; i < c.fixtures_.size(); ++i)
                        static_cast<b2EdgeShape*>(c.fixtures_[i]->GetShape())->SetTwoSided(B(p[i]), B(p[i + 1]));
                    inPlace = true;
                }
                break;
            case ColliderGeometry::Kind::None: break;
        }
    }
    if (!inPlace) {
        // A different kind of shape: rebuild it (its contacts end and begin again).
        DestroyFixture(c);
        CreateFixture(c);
        if (c.body_) ApplyMass(*c.body_);
        return;
    }
    // Contacts stay; the proxies and the mass follow the new shape.
    c.toHost_ = m;
    c.RememberShapeFields();
    b2Body* h = c.host_;
    // Setting the pose the body already has makes Box2D recompute the fixtures' boxes in its broad
    // phase, which editing a shape directly does not do.
    h->SetTransform(h->GetPosition(), h->GetAngle());
    h->SetAwake(true);
    // Triggers have zero density, so their shape has no say in the mass.
    if (c.body_ && !c.isTrigger) ApplyMass(*c.body_);
}

bool PhysicsSystem::HostPose(const Collider& c, Vec2& position, float& radians) const {
    // On false the outputs are left untouched.
    if (!c.host_) return false;
    position = V(c.host_->GetPosition());
    radians = c.host_->GetAngle();
    return true;
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::ApplyDeferred() {
    if (deferred_.empty()) return;
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Component* comp = deferred_[i].get();
        // The component may have gone since it was put off.
        if (!comp) continue;
        if (auto* c = dynamic_cast<Collider*>(comp)) SyncCollider(*c);
        else if (auto* b = dynamic_cast<Body*>(comp)) SyncBody(*b);
    }
    deferred_.clear();
}

void PhysicsSystem::PreStep() {
    // Deferred work goes first, so bodies and colliders made by it are already in the lists.
    // Bodies are then synced before colliders.
    ApplyDeferred();
    Vec2 g = ProjectSettings::instance().gravity;
    if (g != gravity_) {
        gravity_ = g;
        world_->SetGravity(B(g));
        for (Body* b : bodies_) {
            // Sleeping bodies would not feel the new gravity, so all are woken and listed for the
            // write-back.
            b->b2_->SetAwake(true);
            ListAwake(*b);
        }
    }
    // Bodies that may move are looked at every step (code may write their fields directly); the rest only
    // when they queued themselves. In list order, so Box2D gets its calls in the same order as ever.
    for (Body* b : awake_) QueueBody(*b);
    // The walk is chosen once more than a quarter is queued: of 100 bodies, 26 queued give 104 >
    // 100 and walk the list, while 25 give 100 and sort the queue.
    if (queuedBodies_.size() * 4 > bodies_.size()) {
        // Most of the world is queued (everything awake): walking the list beats sorting the queue.
        for (Body* b : bodies_) {
            if (!b->queued_) continue;
            b->queued_ = false;
            SyncQueuedBody(*b);
        }
    } else {
        // Null entries sort as -1, to the front, where the loop below skips them.
        std::sort(queuedBodies_.begin(), queuedBodies_.end(),
                  [](Body* x, Body* y) { return (x ? x->index_ : -1) < (y ? y->index_ : -1); });
    }
    for (size_t i = 0; i < queuedBodies_.size(); ++i) {  // what is left, or queued meanwhile
        Body* b = queuedBodies_[i];
        // Bodies handled by the walk above have the flag cleared and are passed over, so none is
        // synced twice for one request.
        if (!b || !b->queued_) continue;
        b->queued_ = false;
        SyncQueuedBody(*b);
    }
    queuedBodies_.clear();

    // Colliders on bodies that may move are looked at every step, because their fields can be
    // written directly. The others rely on having been queued.
    for (Body* b : awake_)
        for (Collider* c : b->colliders_) QueueCollider(*c);
    if (queuedColliders_.size() * 4 > colliders_.size()) {
        for (size_t i = 0; i < colliders_.size(); ++i) {
            Collider* c = colliders_[i];
            if (!c->queued_) continue;
            c->queued_ = false;
            SyncQueuedCollider(*c);
            // At i == 0 the unsigned decrement wraps, and the loop's increment brings it back to
            // 0.
            if (i < colliders_.size() && colliders_[i] != c) --i;  // it moved to the end: another took its slot
        }
    } else {
        std::sort(queuedColliders_.begin(), queuedColliders_.end(),
                  [](Collider* x, Collider* y) { return (x ? x->index_ : -1) < (y ? y->index_ : -1); });
    }
    for (size_t i = 0; i < queuedColliders_.size(); ++i) {
        Collider* c = queuedColliders_[i];
        if (!c || !c->queued_) continue;
        c->queued_ = false;
        // An earlier sync may have detached this collider after it was queued.
        if (c->index_ >= 0) SyncQueuedCollider(*c);
    }
    queuedColliders_.clear();
}

void PhysicsSystem::SyncQueuedBody(Body& body) {
    Body* b = &body;
    if (!b->b2_) return;
    SyncBodySettings(*b);
    b2Body* x = b->b2_;
    const Transform& t = b->transform();
    // Either a new version or a changed local value counts as a move. PostStep stores all three
    // after its own write, so the simulation's movement is not mistaken for one made by code.
    if (t.version() != b->transformVersion_ || t.localPosition != b->lastLocalPosition_ ||
        t.localRotation != b->lastLocalRotation_) {
        // Code moved the object: the body follows, keeping its velocity.
        Vec2 pos;
        float deg = 0;
        WorldPose(b->sceneObject(), pos, deg);
        if (!UsablePose(pos, deg)) {
            // A behaviour computed a position the physics library cannot take: keep the body where it
            // was and put the object back on it, once logged.
            Log::Error("Physics: " + b->sceneObject().Path() +
                       " was moved to a non-finite or far-off position; it stays where it was");
            b->sceneObject().transform.SetPosition(V(x->GetPosition()));
            b->sceneObject().transform.localRotation = x->GetAngle() * math::Rad2Deg;
            // Reads the repaired pose again, so the code below applies it and records it like any
            // ordinary move.
            WorldPose(b->sceneObject(), pos, deg);
        }
        x->SetTransform(B(pos), deg * math::Deg2Rad);
        x->SetAwake(true);
        b->transformVersion_ = t.version();
        b->lastLocalPosition_ = t.localPosition;
        b->lastLocalRotation_ = t.localRotation;
        // Matching the synced pose to the body here means PostStep writes the transform only if
        // the step itself moves the body.
        b->syncedPosition_ = V(x->GetPosition());
        b->syncedAngle_ = x->GetAngle();
    }
    float dt = Time::fixedDeltaTime();
    // A requested move becomes the velocity that covers the distance in one step: 0.1 units with a
    // dt of 0.02 gives 5 units per second. It is worked out after any teleport above, so it starts
    // from the new position. PostStep restores the earlier velocities.
    if (b->moving_ && dt > 0) {
        Vec2 v = (b->moveTarget_ - V(x->GetPosition())) / dt;
        x->SetLinearVelocity(B(v));
        x->SetAngularVelocity(0);
        x->SetAwake(true);
    }
    ListAwake(*b);  // it may move now; the step's write-back drops it again once it sleeps
}

void PhysicsSystem::SyncQueuedCollider(Collider& c) {
    SceneObject& obj = c.sceneObject();
    WatchAbove(obj);  // a reparented collider hears of its new parents
    int layer = obj.layer();
    if (layer != c.layer_) {
        // Updated before Refilter, because Box2D then asks ShouldCollide again and that reads
        // layer_.
        c.layer_ = layer;
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
    if (c.isTrigger != c.appliedTrigger_) {
        // A trigger and a solid make different contacts: rebuild.
        DestroyFixture(c);
        CreateFixture(c);
        if (c.body_) ApplyMass(*c.body_);
        return;
    }
    if (c.friction != c.appliedFriction_ || c.bounciness != c.appliedBounciness_) {
        c.appliedFriction_ = c.friction;
        c.appliedBounciness_ = c.bounciness;
        for (b2Fixture* f : c.fixtures_) {
            f->SetFriction(std::max(0.f, c.friction));
            f->SetRestitution(std::max(0.f, c.bounciness));
        }
        // Existing contacts keep the friction and restitution mixed when they began. Without the
        // reset, things already touching would go on with the old values.
        for (b2ContactEdge* ce = c.host_->GetContactList(); ce; ce = ce->next) {
            ce->contact->ResetFriction();
            ce->contact->ResetRestitution();
        }
    }
    if (c.ownStatic_) {
        Vec2 pos;
        float deg = 0;
        WorldPose(obj, pos, deg);
        // The object itself is not put back, unlike one with a body. Only the local values are
        // replaced, so the comparison below finds no change and the static body stays put.
        if ((pos != c.hostPos_ || deg != c.hostDeg_) && !UsablePose(pos, deg)) {
            Log::Error("Physics: " + obj.Path() + " was moved to a non-finite or far-off position; its collider stays");
            pos = c.hostPos_;
            deg = c.hostDeg_;
        }
        if (pos != c.hostPos_ || deg != c.hostDeg_) {
            c.hostPos_ = pos;
            c.hostDeg_ = deg;
            c.ownStatic_->SetTransform(B(pos), deg * math::Deg2Rad);
        }
    }
    bool underHost = true;
    // For a collider with a static body of its own this is the object's world scale alone, because
    // the pose was handled above.
    Affine2 m = ToHost(c, &underHost);
    if (!underHost) {
        // Reparented away from its body: it finds its new one (or none) as if just enabled.
        Detach(c);
        Attach(c);
        return;
    }
    if (!Same(m, c.toHost_) || c.ShapeFieldsChanged()) {
        Reshape(c, m);
        // Reshape wakes the host, so the body has to be on the list for the write-back to see it.
        if (c.body_) ListAwake(*c.body_);
    }
}

void PhysicsSystem::ListWokenInStep() {
    // Box2D wakes a sleeping body when a contact with it begins or ends (the listener lists those) and
    // when it touches an awake body (islands, time of impact): follow the contacts of every listed one.
    if (awake_.size() == bodies_.size()) return;  // nothing left to wake
    // awake_ grows while it is walked, so it serves as a work queue: if A touches B and B touches
    // C, A's contacts list B, and B's turn then lists C. The loop stops early once every body is
    // listed.
    for (size_t i = 0; i < awake_.size() && awake_.size() < bodies_.size(); ++i) {
        b2Body* x = awake_[i]->b2_;
        if (!x->IsAwake()) continue;
        for (b2ContactEdge* ce = x->GetContactList(); ce; ce = ce->next) {
            b2Body* o = ce->other;
            if (o->GetType() == b2_staticBody || !o->IsAwake()) continue;
            if (auto* ob = reinterpret_cast<Body*>(o->GetUserData().pointer)) ListAwake(*ob);
        }
    }
}

void PhysicsSystem::PostStep() {
    ListWokenInStep();
    // Makes OnObjectChanged ignore the transform writes below.
    writingPoses_ = true;
    for (size_t i = 0; i < awake_.size();) {
        Body* b = awake_[i];
        b2Body* x = b->b2_;
        // The velocity for a requested move lasts one step only; what the body had before comes
        // back.
        if (b->moving_) {
            b->moving_ = false;
            x->SetLinearVelocity(B(b->velocityBeforeMove_));
            x->SetAngularVelocity(b->angularBeforeMove_);
        }
        Vec2 p = V(x->GetPosition());
        float a = x->GetAngle();
        // Bodies that did not move leave their transform untouched.
        if (p != b->syncedPosition_ || a != b->syncedAngle_) {
            SceneObject& o = b->sceneObject();
            Transform& t = o.transform;
            if (!o.parent()) {
                t.localPosition.x = p.x;
                t.localPosition.y = p.y;
                // The angle is written only when it changed, so converting between degrees and
                // radians cannot make the rotation drift while a body merely slides.
                if (a != b->syncedAngle_) t.localRotation = a * math::Rad2Deg;
                t.TouchQuietly();
            } else {
                // Physics is flat, so the object keeps its world z.
                t.SetPosition(Vec3{p, t.position().z});
                if (a != b->syncedAngle_) t.SetRotation(a * math::Rad2Deg);
            }
            b->syncedPosition_ = p;
            b->syncedAngle_ = a;
            // Recorded after the write, so the next sync does not see it as a move by code.
            b->transformVersion_ = t.version();
            b->lastLocalPosition_ = t.localPosition;
            b->lastLocalRotation_ = t.localRotation;
        }
        if (!x->IsAwake() || !x->IsEnabled()) {
            // Leaving i as it is lets the body moved into this slot be handled next.
            Unlist(*b);  // the last one moved into this slot
            continue;
        }
        ++i;
    }
    writingPoses_ = false;
}

void PhysicsSystem::FixedStep() {
    float dt = Time::fixedDeltaTime();
    PreStep();
    // Box2D gets 8 velocity and 3 position iterations. With a zero dt the step is skipped, but
    // pending changes and events are still handled.
    if (dt > 0) world_->Step(dt, 8, 3);
    PostStep();
    // Requests put off during the step are carried out before any behaviour hears of its contacts.
    ApplyDeferred();
    ++g_worldChanges;  // no behaviour ran since the step began: one count covers all of it
    Dispatch();
}

// Sends events queued outside a step, such as the Exit events of a collider detached during the
// frame.
void PhysicsSystem::EndFrame() { FlushEvents(); }

// ---------------------------------------------------------------- contacts

int PhysicsSystem::FindPair(const std::vector<Pair>& pairs, const Collider* a, const Collider* b) {
    // Matches the two colliders in either order. Removed pairs are skipped, so a pair that ends
    // and begins again before the sweep gets a fresh entry and its own Enter.
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (p.removed) continue;
        if ((p.ra == a && p.rb == b) || (p.ra == b && p.rb == a)) return static_cast<int>(i);
    }
    return -1;
}

namespace {
SceneObject* BodyObjectIfOther(const Collider& c) {
    Body* b = c.attachedBody();
    // Null when the body sits on the collider's own object, so that object is not told twice.
    if (!b || &b->sceneObject() == &c.sceneObject()) return nullptr;
    return &b->sceneObject();
}
}  // namespace

void PhysicsSystem::FillEvent(Event& e, b2Contact* contact, Collider* a, Collider* b) const {
    // Everything needed is copied out now, because the contact may be gone by the time the event
    // is dispatched. The caller must have set e.trigger already, since it decides whether points
    // are filled in.
    e.a = a;
    e.b = b;
    e.bodyA = BodyObjectIfOther(*a);
    e.bodyB = BodyObjectIfOther(*b);
    // Box2D's fixture order need not match the pair's order, so bodies and normal are swapped to
    // fit a and b.
    bool aIsA = ColliderOf(contact->GetFixtureA()) == a;
    b2Body* ba = (aIsA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    b2Body* bb = (aIsA ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    e.velocityA = V(ba->GetLinearVelocity());
    e.velocityB = V(bb->GetLinearVelocity());
    e.pointCount = 0;
    // Triggers, and contacts that no longer touch, carry no points.
    if (e.trigger || !contact->IsTouching()) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's normal runs from its fixture A to its fixture B, so it is flipped when a is fixture
    // A.
    Vec2 towardA = aIsA ? -V(wm.normal) : V(wm.normal);
    int n = std::min(contact->GetManifold()->pointCount, Collision::kMaxContacts);
    for (int i = 0; i < n; ++i) e.points[i] = {V(wm.points[i]), towardA, b, a};
    e.pointCount = n;
}

bool PhysicsSystem::ShouldPassOneWay(b2Contact* contact) const {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // If both colliders are one-way, fixture A's is treated as the platform.
    bool platformIsA = ColliderOf(fa)->oneWay;
    b2Fixture* platform = platformIsA ? fa : fb;
    b2Fixture* other = platformIsA ? fb : fa;
    int platformChild = platformIsA ? contact->GetChildIndexA() : contact->GetChildIndexB();
    int otherChild = platformIsA ? contact->GetChildIndexB() : contact->GetChildIndexA();
    b2AABB pbox, obox;
    platform->GetShape()->ComputeAABB(&pbox, platform->GetBody()->GetTransform(), platformChild);
    other->GetShape()->ComputeAABB(&obox, other->GetBody()->GetTransform(), otherChild);
    // The test uses world up, whatever the platform's angle. Falling at 10 units per second with a
    // dt of 0.02 gives a tolerance of 0.05 + 0.2 = 0.25, so a body whose lowest point is up to
    // 0.25 below the top still lands; one deeper, or rising faster than 0.5, passes through.
    b2Vec2 rel = other->GetBody()->GetLinearVelocity() - platform->GetBody()->GetLinearVelocity();
    // A fast fall may sink into the top within one step before the contact begins.
    float tolerance = 0.05f + std::max(0.f, -rel.y) * Time::fixedDeltaTime();
    // Rising clearly (not the solver's jitter of a body walking on at the top's height), or below the top.
    return rel.y > 0.5f || obox.lowerBound.y < pbox.upperBound.y - tolerance;
}

void PhysicsSystem::OnBegin(b2Contact* contact) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // Done before any early return, because even a contact that is let through has woken its
    // bodies.
    ListBodiesOf(contact);
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (!trigger && (a->oneWay || b->oneWay) && ShouldPassOneWay(contact)) {
        // Decided once: the body passes for as long as this contact lives.
        passing_.push_back(contact);
        contact->SetEnabled(false);
        return;
    }
    std::vector<Pair>& pairs = trigger ? triggerPairs_ : solidPairs_;
    // Two colliders may touch through several fixtures, as a box does across two segments of a
    // chain. They share one counted pair: the first contact sends Enter and the last one to end
    // sends Exit.
    int i = FindPair(pairs, a, b);
    if (i >= 0) {
        ++pairs[static_cast<size_t>(i)].count;
        return;
    }
    Pair p;
    p.a = a;
    p.b = b;
    // The plain pointers serve for matching in FindPair and for filling the Exit event in OnEnd.
    p.ra = a;
    p.rb = b;
    p.bodyA = BodyObjectIfOther(*a);
    p.bodyB = BodyObjectIfOther(*b);
    p.count = 1;
    p.trigger = trigger;
    pairs.push_back(std::move(p));
    Event e;
    e.kind = Event::Enter;
    e.trigger = trigger;
    FillEvent(e, contact, a, b);
    events_.push_back(std::move(e));
}

void PhysicsSystem::OnEnd(b2Contact* contact) {
    ListBodiesOf(contact);
    // A contact let through never sent Enter, so it sends no Exit. It must leave the list now,
    // because Box2D may reuse its address for a new contact.
    if (auto it = std::find(passing_.begin(), passing_.end(), contact); it != passing_.end()) {
        *it = passing_.back();
        passing_.pop_back();
        return;
    }
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // This gives the same answer as in OnBegin, since a change of isTrigger rebuilds the fixtures
    // and ends their contacts first.
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    std::vector<Pair>& pairs = trigger ? triggerPairs_ : solidPairs_;
    int i = FindPair(pairs, a, b);
    if (i < 0) return;
    Pair& p = pairs[static_cast<size_t>(i)];
    if (--p.count > 0) return;
    // Only marked here, as Dispatch may be walking the list by index; ErasePairsRemoved sweeps it
    // later.
    p.removed = true;
    pairRemoved_ = true;
    Event e;
    e.kind = Event::Exit;
    e.trigger = p.trigger;
    FillEvent(e, contact, p.ra, p.rb);
    // The body objects as they were when the pair began: a detached collider has lost its body by now.
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    events_.push_back(std::move(e));
}

void PhysicsSystem::PreSolve(b2Contact* contact) {
    // Box2D calls this for touching solid contacts at each step, so the cheap tests come before
    // the search.
    if (passing_.empty()) return;
    if (!ColliderOf(contact->GetFixtureA())->oneWay && !ColliderOf(contact->GetFixtureB())->oneWay) return;
    // Box2D re-enables every contact each step; one let through stays disabled.
    if (std::find(passing_.begin(), passing_.end(), contact) != passing_.end()) contact->SetEnabled(false);
}

// ---------------------------------------------------------------- dispatch

void PhysicsSystem::Deliver(SceneObject& obj, Callback kind, Collider& other, const Collision* col) {
    unsigned bit = 0;
    switch (kind) {
        case Callback::TriggerEnter: bit = kTriggerEnterCallback; break;
        case Callback::TriggerStay: bit = kTriggerStayCallback; break;
        case Callback::TriggerExit: bit = kTriggerExitCallback; break;
        case Callback::CollisionEnter: bit = kCollisionEnterCallback; break;
        case Callback::CollisionExit: bit = kCollisionExitCallback; break;
    }
    // The object's bits tell whether any of its behaviours handles this callback, which spares
    // most walks over the components.
    if (!(obj.callbacks() & bit) || obj.IsDestroying()) return;
    const auto& comps = obj.components();
    size_t n = comps.size();  // components added by a callback wait for the next dispatch
    // The size is checked again on each turn because a callback may also remove components.
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!(c->callbacks() & bit) || c->IsDestroying()) continue;  // only behaviours have bits
        auto* b = static_cast<Behaviour*>(c);
        if (!b->isActiveAndEnabled() || !b->started()) continue;
        // An exception is logged and stops only the behaviour that threw; the remaining ones still
        // get the callback.
        try {
            switch (kind) {
                case Callback::TriggerEnter: b->OnTriggerEnter(other); break;
                case Callback::TriggerStay: b->OnTriggerStay(other); break;
                case Callback::TriggerExit: b->OnTriggerExit(other); break;
                case Callback::CollisionEnter: b->OnCollisionEnter(*col); break;
                case Callback::CollisionExit: b->OnCollisionExit(*col); break;
            }
        } catch (const std::exception& e) {
            Log::Error(Runtime::Describe(b) + ": " + e.what());
        } catch (...) {
            Log::Error(Runtime::Describe(b) + ": unknown exception");
        }
    }
}

void PhysicsSystem::DeliverSide(SceneObject* obj, SceneObject* bodyObj, Callback kind, Collider& other,
                                const Collision* col) {
    // The collider's own object hears first, then the object of its body if that is another one.
    if (obj) Deliver(*obj, kind, other, col);
    if (bodyObj && bodyObj != obj) Deliver(*bodyObj, kind, other, col);
}

void PhysicsSystem::DispatchEvent(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // An event is dropped when either collider has gone since it was queued.
    if (!a || !b) return;
    if (e.trigger) {
        Callback k = e.kind == Event::Enter ? Callback::TriggerEnter : Callback::TriggerExit;
        DeliverSide(&a->sceneObject(), e.bodyA.get(), k, *b, nullptr);
        DeliverSide(&b->sceneObject(), e.bodyB.get(), k, *a, nullptr);
        return;
    }
    Callback k = e.kind == Event::Enter ? Callback::CollisionEnter : Callback::CollisionExit;
    Collision ca, cb;
    ca.collider = b;
    ca.otherCollider = a;
    // Each side gets the other's velocity as seen from itself: with a at rest and b moving at -3,
    // a's side reads -3 and b's reads 3.
    ca.relativeVelocity = e.velocityB - e.velocityA;
    cb.collider = a;
    cb.otherCollider = b;
    cb.relativeVelocity = e.velocityA - e.velocityB;
    ca.contactCount = cb.contactCount = e.pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
        ca.contacts[i] = e.points[i];
        // The stored normal points toward a, so b's copy is negated: each side gets a normal that
        // points toward itself.
        cb.contacts[i] = {e.points[i].point, -e.points[i].normal, a, b};
    }
    DeliverSide(&a->sceneObject(), e.bodyA.get(), k, *b, &ca);
    DeliverSide(&b->sceneObject(), e.bodyB.get(), k, *a, &cb);
}

void PhysicsSystem::FlushEvents() {
    // A nested call returns at once and leaves its events to the outer loop, which checks the size
    // again on each turn.
    if (dispatching_ || locked() || events_.empty()) return;
    ++dispatching_;
    // Callbacks may queue more (a collider disabled in one): those go out in the same pass.
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copied, because a callback may add events and the vector may then move its contents.
        Event e = events_[i];
        DispatchEvent(e);
    }
    events_.clear();
    --dispatching_;
    ErasePairsRemoved();
}

void PhysicsSystem::ErasePairsRemoved() {
    if (!pairRemoved_) return;
    pairRemoved_ = false;
    auto removed = [](const Pair& p) { return p.removed; };
    std::erase_if(solidPairs_, removed);
    std::erase_if(triggerPairs_, removed);
}

void PhysicsSystem::ListBodiesOf(b2Contact* contact) {
    // Box2D wakes both bodies when a contact starts or stops touching.
    for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()})
        if (auto* body = reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer)) ListAwake(*body);
}

void PhysicsSystem::Dispatch() {
    // Enter and Exit go out before Stay, so a new trigger pair gets its Enter first and its Stay
    // in the same step.
    FlushEvents();
    // Held up during the Stay calls so that a nested FlushEvents can neither dispatch nor erase
    // pairs while indices are in use.
    ++dispatching_;
    // n is fixed at the start, so pairs that begin during the loop get their first Stay in the
    // next step.
    for (size_t i = 0, n = triggerPairs_.size(); i < n && i < triggerPairs_.size(); ++i) {
        if (triggerPairs_[i].removed) continue;
        Collider* a = triggerPairs_[i].a.get();
        Collider* b = triggerPairs_[i].b.get();
        if (!a || !b) continue;
        // Plain pointers: the list may grow meanwhile, and destroyed objects stay until the frame ends.
        SceneObject* bodyA = triggerPairs_[i].bodyA.get();
        SceneObject* bodyB = triggerPairs_[i].bodyB.get();
        DeliverSide(&a->sceneObject(), bodyA, Callback::TriggerStay, *b, nullptr);
        if (triggerPairs_[i].removed) continue;  // the first side ended it
        DeliverSide(&b->sceneObject(), bodyB, Callback::TriggerStay, *a, nullptr);
    }
    --dispatching_;
    // Sends what the Stay callbacks caused, such as the Exit events of a collider disabled in one.
    FlushEvents();
    ErasePairsRemoved();
}

// ---------------------------------------------------------------- debug view

void PhysicsSystem::ForEachCollider(const std::function<void(const ColliderShape&)>& fn) const {
    // The buffer is reused for each collider, so out.points is valid only during the call to fn.
    auto& pts = const_cast<std::vector<Vec2>&>(scratch_);
    for (const Collider* c : colliders_) {
        // The shapes are read from Box2D and not from the component's fields, so the view shows
        // what is really being simulated.
        if (c->fixtures_.empty() || !c->host_->IsEnabled()) continue;
        const b2Transform& xf = c->host_->GetTransform();
        ColliderShape out;
        out.collider = c;
        out.isTrigger = c->isTrigger;
        out.isStatic = !c->body_ || c->body_->bodyType == BodyType::Static;
        const b2Shape* s0 = c->fixtures_.front()->GetShape();
        pts.clear();
        if (s0->GetType() == b2Shape::e_circle) {
            auto* s = static_cast<const b2CircleShape*>(s0);
            out.kind = ColliderShape::Kind::Circle;
            out.center = V(b2Mul(xf, s->m_p));
            out.radius = s->m_radius;
        } else if (s0->GetType() == b2Shape::e_polygon) {
            auto* s = static_cast<const b2PolygonShape*>(s0);
            out.kind = ColliderShape::Kind::Polygon;
            for (int i = 0; i < s->m_count; ++i) pts.push_back(V(b2Mul(xf, s->m_vertices[i])));
            // A radius at Box2D's default skin is reported as 0, meaning sharp corners. The one
            // percent margin absorbs rounding.
            out.radius = s->m_radius > b2_polygonRadius * 1.01f ? s->m_radius : 0.f;
        } else {
            out.kind = ColliderShape::Kind::Chain;
            for (const b2Fixture* f : c->fixtures_) {
                auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
                // Each segment starts where the one before it ended, so the first vertex is added
                // once: 3 fixtures give 4 points.
                if (pts.empty()) pts.push_back(V(b2Mul(xf, e->m_vertex1)));
                pts.push_back(V(b2Mul(xf, e->m_vertex2)));
            }
        }
        out.points = pts.data();
        out.pointCount = static_cast<int>(pts.size());
        fn(out);
    }
}

}  // namespace engine
