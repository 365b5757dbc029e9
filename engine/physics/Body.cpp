/*
 * Gives game code a physics body it can use at any time, whether or not the Box2D body behind it
 * exists yet. Awake finds the physics system and asks it to ensure that body; enabling and
 * disabling record the wanted state, then have the system sync it. Velocities and impulses go
 * straight to Box2D when the body exists, and otherwise velocities wait in pending fields.
 * Settings and MovePosition are queued for the next step instead.
 */
#include "engine/physics/Body.h"

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

REGISTER_COMPONENT(Body)
void Body::Reflect(TypeBuilder<Body>& t) {
    t.Field("bodyType", &Body::bodyType);
    t.Field("mass", &Body::mass);
    t.Field("gravityScale", &Body::gravityScale);
    t.Field("freezeRotation", &Body::freezeRotation);
    t.Field("linearDrag", &Body::linearDrag);
    t.Field("angularDrag", &Body::angularDrag);
}

void Body::Changed() {
    if (system_ && b2_) system_->QueueBody(*this);
}

void Body::Woken() {
    if (system_ && b2_) system_->ListAwake(*this);
}

Body::~Body() {
    // Either a b2 body or a slot in the system's list is enough to need a release, so that the
    // system keeps no pointer to a deleted body.
    if (system_ && (b2_ || index_ >= 0)) system_->ReleaseBody(*this);
}

void Body::Awake() {
    system_ = runtime().GetSystem<PhysicsSystem>();
    if (system_) system_->EnsureBody(*this);
}

void Body::OnEnable() {
    // Set before the sync, which is handed only the body and so has to read the wanted state from
    // it.
    wantEnabled_ = true;
    if (system_) system_->SyncBody(*this);
}

void Body::OnDisable() {
    wantEnabled_ = false;
    if (system_) system_->SyncBody(*this);
}

void Body::OnDestroy() {
    wantEnabled_ = false;
    if (system_) system_->ReleaseBody(*this);
}

namespace {
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
}  // namespace

Vec2 Body::velocity() const { return b2_ ? V(b2_->GetLinearVelocity()) : pendingVelocity_; }

void Body::SetVelocity(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        Log::Error("Body.SetVelocity: not a finite velocity on " + sceneObject().Path());
        return;
    }
    pendingVelocity_ = v;
    if (b2_) b2_->SetLinearVelocity(B(v));
    // While a MovePosition is under way, the velocity saved for afterwards must change too, or
    // restoring it would undo this call.
    if (moving_) velocityBeforeMove_ = v;
    Woken();
}

float Body::angularVelocity() const { return b2_ ? b2_->GetAngularVelocity() * math::Rad2Deg : pendingAngular_; }

void Body::SetAngularVelocity(float deg) {
    if (!std::isfinite(deg)) return;
    pendingAngular_ = deg;
    if (b2_) b2_->SetAngularVelocity(deg * math::Deg2Rad);
    // Kept in radians, as Box2D gives it, whereas pendingAngular_ stays in degrees: 180 is saved
    // here as about 3.14.
    if (moving_) angularBeforeMove_ = deg * math::Deg2Rad;
    Woken();
}

void Body::AddImpulse(Vec2 impulse) {
    if (!std::isfinite(impulse.x) || !std::isfinite(impulse.y)) {
        Log::Error("Body.AddImpulse: not a finite impulse on " + sceneObject().Path());
        return;
    }
    // Without a b2 body the impulse is turned into velocity by hand: 6 on mass 2 adds 3. Bodies
    // that aren't dynamic ignore it, and the mass test avoids dividing by zero.
    if (b2_) b2_->ApplyLinearImpulseToCenter(B(impulse), true);
    else if (bodyType == BodyType::Dynamic && mass > 0) pendingVelocity_ += impulse / mass;
    Woken();
}

void Body::AddForce(Vec2 force) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y)) return;
    if (b2_) b2_->ApplyForceToCenter(B(force), true);
    Woken();
}

Vec2 Body::position() const { return b2_ ? V(b2_->GetPosition()) : transform().position().xy(); }

float Body::rotation() const { return b2_ ? b2_->GetAngle() * math::Rad2Deg : transform().rotation(); }

void Body::MovePosition(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Only the first call of a move saves the velocities; another one before the move ends just
    // replaces the target.
    if (!moving_ && b2_) {
        velocityBeforeMove_ = V(b2_->GetLinearVelocity());
        angularBeforeMove_ = b2_->GetAngularVelocity();
    }
    moving_ = true;
    moveTarget_ = p;
    Changed();
}

bool Body::awake() const { return b2_ && b2_->IsAwake(); }

void Body::WakeUp() {
    if (b2_) b2_->SetAwake(true);
    Woken();
}

int Body::GetContacts(const ContactFilter& filter, ContactPoint* buffer, int capacity) const {
    if (capacity <= 0) return 0;
    if (!buffer) {
        Log::Error("Body.GetContacts: no buffer given on " + sceneObject().Path());
        return 0;
    }
    if (!b2_) return 0;
    int n = 0;
    for (const b2ContactEdge* ce = b2_->GetContactList(); ce && n < capacity; ce = ce->next) {
        b2Contact* c = ce->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, so the shapes themselves
        // may still be apart.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        bool sensor = fa->IsSensor() || fb->IsSensor();
        if (sensor && !filter.useTriggers) continue;
        bool selfIsA = fa->GetBody() == b2_;
        auto* mine = reinterpret_cast<Collider*>((selfIsA ? fa : fb)->GetUserData().pointer);
        auto* other = reinterpret_cast<Collider*>((selfIsA ? fb : fa)->GetUserData().pointer);
        if (!mine || !other || !filter.Accepts(other->sceneObject().layer())) continue;
        if (sensor) {
            // Overlaps have no manifold: report the touched collider's centre.
            buffer[n++] = {other->bounds().center, {0, 0}, other, mine};
            continue;
        }
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // If this body is A and rests on B, Box2D's normal is (0, -1); negated, it is (0, 1),
        // toward this body.
        Vec2 normal = selfIsA ? -V(wm.normal) : V(wm.normal);  // Box2D's normal points from A to B
        int points = c->GetManifold()->pointCount;
        // Capacity is checked per point: with room for 3 and 2 written, a two-point contact adds
        // only its first.
        for (int i = 0; i < points && n < capacity; ++i) buffer[n++] = {V(wm.points[i]), normal, other, mine};
    }
    return n;
}

}  // namespace engine
