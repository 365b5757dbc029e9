#pragma once
// How every cast answers, whatever walks the candidates: the world's tree (Physics) or the list a probe
// gathered (PhysicsProbe). Triggers never count, nor colliders off the mask; a ray or a sweep that starts
// inside a collider hits it at distance 0; otherwise the nearest hit wins, the first found on a tie.
//
// A source offers the two walks of Box2D's tree, reporting leaves in the tree's own order:
//   void Query(const b2AABB& box, Visit visit)          visit(b2Fixture*) -> false stops the walk
//   void RayCast(const b2RayCastInput& in, Report rep)  rep(b2Fixture*, point, normal, fraction) -> the
//                                                       new clip fraction, -1 to go on unclipped, 0 to stop
// Engine-internal: it includes Box2D.
#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::cast {

// Longer casts lose Box2D's float precision; no level is this big.
inline constexpr float kMaxDistance = 1e5f;
inline constexpr float kMinDistance = 1e-6f;

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
inline Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

inline bool Counts(const b2Fixture* f, LayerMask mask) {
    if (f->IsSensor()) return false;
    const Collider* c = ColliderOf(f);
    return c && mask.Contains(c->sceneObject().layer());
}

// A box as Box2D sees it: its rounding skin is taken off the extents so the swept size is the one asked for.
inline void MakeBox(b2PolygonShape& s, Vec2 size) {
    float hx = std::max(std::fabs(size.x) * 0.5f - b2_polygonRadius, 0.001f);
    float hy = std::max(std::fabs(size.y) * 0.5f - b2_polygonRadius, 0.001f);
    s.SetAsBox(hx, hy);
}

// What the world's ray walk does with one leaf: the fixture's own ray test, then the report.
template <class Report> float RayLeaf(const b2RayCastInput& in, b2Fixture* f, int32 child, Report& report) {
    b2RayCastOutput out;
    if (!f->RayCast(&out, in, child)) return in.maxFraction;
    const float fraction = out.fraction;
    const b2Vec2 point = (1.0f - fraction) * in.p1 + fraction * in.p2;
    return report(f, point, out.normal, fraction);
}

template <class Source> Collider* OverlapPointIn(Source& source, Vec2 point, LayerMask mask) {
    if (!Finite(point)) return nullptr;
    const b2Vec2 p = B(point);
    b2AABB box;
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    Collider* found = nullptr;
    source.Query(box, [&](b2Fixture* f) {
        if (!Counts(f, mask) || !f->TestPoint(p)) return true;
        found = ColliderOf(f);
        return false;
    });
    return found;
}

template <class Source> RaycastHit RaycastIn(Source& source, Vec2 origin, Vec2 dir, float distance, LayerMask mask) {
    RaycastHit none;
    if (!Finite(origin) || !Finite(dir)) return none;
    const float len = dir.Length();
    if (len <= 1e-6f) return none;
    const Vec2 d = dir / len;
    // A ray that starts inside a collider hits it at once.
    if (Collider* inside = OverlapPointIn(source, origin, mask)) return {true, origin, -d, 0.f, inside};
    const float dist = std::min(distance, kMaxDistance);
    if (!(dist > kMinDistance)) return none;
    // Far from the origin a short ray can round to no length at all, which the physics library refuses.
    b2RayCastInput in;
    in.p1 = B(origin);
    in.p2 = B(origin + d * dist);
    in.maxFraction = 1.0f;
    if (in.p1 == in.p2) return none;
    RaycastHit hit;
    auto report = [&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) -> float {
        if (!Counts(f, mask)) return -1;  // not this one; go on
        hit = {true, V(p), V(n), fraction * dist, ColliderOf(f)};
        return fraction;  // only nearer hits from here on
    };
    source.RayCast(in, report);
    return hit;
}

template <class Source> RaycastHit SweepIn(Source& source, const b2Shape& shape, Vec2 center, float angleDeg, Vec2 dir,
                                           float distance, LayerMask mask) {
    RaycastHit hit;
    if (!Finite(center) || !Finite(dir) || !std::isfinite(angleDeg)) return hit;
    const float len = dir.Length();
    const Vec2 d = len > 1e-6f ? dir / len : Vec2{};
    const float dist = (len > 1e-6f && distance > kMinDistance) ? std::min(distance, kMaxDistance) : 0.f;
    const b2Transform start(B(center), b2Rot(angleDeg * math::Deg2Rad));
    b2AABB a0, a1;
    shape.ComputeAABB(&a0, start, 0);
    b2AABB startBox = a0;  // the cast shape where it starts, a little grown
    startBox.lowerBound -= b2Vec2(1e-3f, 1e-3f);
    startBox.upperBound += b2Vec2(1e-3f, 1e-3f);
    const b2Transform end(B(center + d * dist), start.q);
    shape.ComputeAABB(&a1, end, 0);
    b2AABB box;
    box.Combine(a0, a1);
    source.Query(box, [&](b2Fixture* f) {
        if (!Counts(f, mask)) return true;
        const b2Shape* s = f->GetShape();
        const b2Transform& fx = f->GetBody()->GetTransform();
        for (int i = 0; i < s->GetChildCount(); ++i) {
            if (hit.hit && hit.distance <= 0) return false;
            // Boxes apart cannot hold shapes that overlap; the distance test is the costly part of a cast.
            if (b2TestOverlap(startBox, f->GetAABB(i)) && b2TestOverlap(&shape, 0, s, i, start, fx)) {
                // Started inside: a hit right where the cast begins.
                hit = {true, V(start.p), -d, 0.f, ColliderOf(f)};
                return false;
            }
            if (dist <= 0) continue;
            b2ShapeCastInput in;
            in.proxyA.Set(s, i);
            in.proxyB.Set(&shape, 0);
            in.transformA = fx;
            in.transformB = start;
            in.translationB = B(d * dist);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) continue;
            const float at = out.lambda * dist;
            if (hit.hit && at >= hit.distance) continue;
            Vec2 n = V(out.normal);
            if (Vec2::Dot(n, d) > 0) n = -n;  // a surface met head-on faces back along the cast
            hit = {true, V(out.point), n, at, ColliderOf(f)};
        }
        return true;
    });
    return hit;
}

template <class Source>
RaycastHit BoxCastIn(Source& source, Vec2 center, Vec2 size, float angle, Vec2 dir, float distance, LayerMask mask) {
    if (!Finite(size)) return {};
    b2PolygonShape s;
    MakeBox(s, size);
    return SweepIn(source, s, center, angle, dir, distance, mask);
}

template <class Source>
RaycastHit CircleCastIn(Source& source, Vec2 center, float radius, Vec2 dir, float distance, LayerMask mask) {
    if (!std::isfinite(radius)) return {};
    b2CircleShape s;
    s.m_radius = std::max(std::fabs(radius), 0.001f);
    return SweepIn(source, s, center, 0, dir, distance, mask);
}

}  // namespace engine::cast
