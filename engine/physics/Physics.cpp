#include "engine/physics/Physics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Longer casts lose Box2D's float precision; no level is this big.
constexpr float kMaxDistance = 1e5f;
constexpr float kMinDistance = 1e-6f;

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Counts(const b2Fixture* f, LayerMask mask) {
    if (f->IsSensor()) return false;
    const Collider* c = ColliderOf(f);
    return c && mask.Contains(c->sceneObject().layer());
}

b2World* World() {
    PhysicsSystem* s = GetSystem<PhysicsSystem>();
    if (!s) Log::Error("Physics: no physics world is running");
    return s ? &s->world() : nullptr;
}

// A box as Box2D sees it: its rounding skin is taken off the extents so the swept size is the one asked for.
void MakeBox(b2PolygonShape& s, Vec2 size) {
    float hx = std::max(std::fabs(size.x) * 0.5f - b2_polygonRadius, 0.001f);
    float hy = std::max(std::fabs(size.y) * 0.5f - b2_polygonRadius, 0.001f);
    s.SetAsBox(hx, hy);
}

struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    LayerMask mask;
    Collider* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (!Counts(f, mask) || !f->TestPoint(point)) return true;
        found = ColliderOf(f);
        return false;
    }
};

struct ShapeQuery : b2QueryCallback {
    const b2Shape* shape = nullptr;
    b2Transform xf;
    LayerMask mask;
    Collider* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (!Counts(f, mask)) return true;
        const b2Shape* s = f->GetShape();
        for (int i = 0; i < s->GetChildCount(); ++i) {
            if (b2TestOverlap(shape, 0, s, i, xf, f->GetBody()->GetTransform())) {
                found = ColliderOf(f);
                return false;
            }
        }
        return true;
    }
};

struct RayQuery : b2RayCastCallback {
    LayerMask mask;
    RaycastHit hit;
    float length = 0;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (!Counts(f, mask)) return -1;  // not this one; go on
        hit.hit = true;
        hit.point = V(p);
        hit.normal = V(n);
        hit.distance = fraction * length;
        hit.collider = ColliderOf(f);
        return fraction;  // only nearer hits from here on
    }
};

struct SweepQuery : b2QueryCallback {
    const b2Shape* shape = nullptr;
    b2Transform start;
    b2AABB startBox;  // the cast shape where it starts, a little grown
    Vec2 dir;
    float distance = 0;
    LayerMask mask;
    RaycastHit hit;
    bool ReportFixture(b2Fixture* f) override {
        if (!Counts(f, mask)) return true;
        const b2Shape* s = f->GetShape();
        const b2Transform& fx = f->GetBody()->GetTransform();
        for (int i = 0; i < s->GetChildCount(); ++i) {
            if (hit.hit && hit.distance <= 0) return false;
            // Boxes apart cannot hold shapes that overlap; the distance test is the costly part of a cast.
            if (b2TestOverlap(startBox, f->GetAABB(i)) && b2TestOverlap(shape, 0, s, i, start, fx)) {
                // Started inside: a hit right where the cast begins.
                hit = {true, V(start.p), -dir, 0.f, ColliderOf(f)};
                return false;
            }
            if (distance <= 0) continue;
            b2ShapeCastInput in;
            in.proxyA.Set(s, i);
            in.proxyB.Set(shape, 0);
            in.transformA = fx;
            in.transformB = start;
            in.translationB = B(dir * distance);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            float d = out.lambda * distance;
            if (hit.hit && d >= hit.distance) continue;
            Vec2 n = V(out.normal);
            if (Vec2::Dot(n, dir) > 0) n = -n;  // a surface met head-on faces back along the cast
            hit = {true, V(out.point), n, d, ColliderOf(f)};
        }
        return true;
    }
};

RaycastHit Sweep(const b2Shape& shape, Vec2 center, float angleDeg, Vec2 dir, float distance, LayerMask mask) {
    RaycastHit none;
    b2World* w = World();
    if (!w) return none;
    if (!Finite(center) || !Finite(dir) || !std::isfinite(angleDeg)) return none;
    float len = dir.Length();
    Vec2 d = len > 1e-6f ? dir / len : Vec2{};
    float dist = (len > 1e-6f && distance > kMinDistance) ? std::min(distance, kMaxDistance) : 0.f;
    SweepQuery q;
    q.shape = &shape;
    q.start = b2Transform(B(center), b2Rot(angleDeg * math::Deg2Rad));
    q.dir = d;
    q.distance = dist;
    q.mask = mask;
    b2AABB a0, a1;
    shape.ComputeAABB(&a0, q.start, 0);
    q.startBox = a0;
    q.startBox.lowerBound -= b2Vec2(1e-3f, 1e-3f);
    q.startBox.upperBound += b2Vec2(1e-3f, 1e-3f);
    b2Transform end(B(center + d * dist), q.start.q);
    shape.ComputeAABB(&a1, end, 0);
    b2AABB box;
    box.Combine(a0, a1);
    w->QueryAABB(&q, box);
    return q.hit;
}
}  // namespace

RaycastHit Physics::Raycast(Vec2 origin, Vec2 dir, float distance, LayerMask mask) {
    RaycastHit none;
    b2World* w = World();
    if (!w || !Finite(origin) || !Finite(dir)) return none;
    float len = dir.Length();
    if (len <= 1e-6f) return none;
    Vec2 d = dir / len;
    // A ray that starts inside a collider hits it at once.
    if (Collider* inside = OverlapPoint(origin, mask)) return {true, origin, -d, 0.f, inside};
    float dist = std::min(distance, kMaxDistance);
    if (!(dist > kMinDistance)) return none;
    RayQuery q;
    q.mask = mask;
    q.length = dist;
    // Far from the origin a short ray can round to no length at all, which the physics library refuses.
    const b2Vec2 from = B(origin), to = B(origin + d * dist);
    if (from == to) return none;
    w->RayCast(&q, from, to);
    return q.hit;
}

RaycastHit Physics::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 dir, float distance, LayerMask mask) {
    if (!Finite(size)) return {};
    b2PolygonShape s;
    MakeBox(s, size);
    return Sweep(s, center, angle, dir, distance, mask);
}

RaycastHit Physics::CircleCast(Vec2 center, float radius, Vec2 dir, float distance, LayerMask mask) {
    if (!std::isfinite(radius)) return {};
    b2CircleShape s;
    s.m_radius = std::max(std::fabs(radius), 0.001f);
    return Sweep(s, center, 0, dir, distance, mask);
}

Collider* Physics::OverlapPoint(Vec2 point, LayerMask mask) {
    b2World* w = World();
    if (!w || !Finite(point)) return nullptr;
    PointQuery q;
    q.point = B(point);
    q.mask = mask;
    b2AABB box;
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    w->QueryAABB(&q, box);
    return q.found;
}

Collider* Physics::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask) {
    b2World* w = World();
    if (!w || !Finite(center) || !Finite(size) || !std::isfinite(angle)) return nullptr;
    b2PolygonShape s;
    MakeBox(s, size);
    ShapeQuery q;
    q.shape = &s;
    q.xf = b2Transform(B(center), b2Rot(angle * math::Deg2Rad));
    q.mask = mask;
    b2AABB box;
    s.ComputeAABB(&box, q.xf, 0);
    w->QueryAABB(&q, box);
    return q.found;
}

Vec2 Physics::gravity() { return ProjectSettings::instance().gravity; }

}  // namespace engine
