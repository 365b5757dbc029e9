/*
 * Answers single ray, box, circle and overlap queries against the Box2D world of the running
 * PhysicsSystem, and a query made without one logs an error or simply reports a miss. The casts
 * and the point test wrap the world in a WorldSource and pass it to the templates in cast, which
 * PhysicsProbe runs over its own gathered list. OverlapBox instead does its exact shape test here,
 * on the candidates the tree returns. Nothing is kept between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CastRules.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
using namespace cast;

b2World* World() {
    // Callers turn the null into an empty hit or a null collider, so a query without a world fails
    // softly after the log line.
    PhysicsSystem* s = GetSystem<PhysicsSystem>();
    if (!s) Log::Error("Physics: no physics world is running");
    return s ? &s->world() : nullptr;
}

// The world's broad phase walked as b2World::QueryAABB and RayCast walk it, calling the visitors directly.
struct WorldSource {
    const b2BroadPhase& tree;
    explicit WorldSource(const b2World& w) : tree(w.GetContactManager().m_broadPhase) {}

    // The visitor's result steers the walk: true goes on to the next leaf, false ends it.
    template <class Visit> void Query(const b2AABB& box, Visit visit) {
        struct Leaves {
            const b2BroadPhase* tree;
            Visit* visit;
            bool QueryCallback(int32 id) {
                return (*visit)(static_cast<b2FixtureProxy*>(tree->GetUserData(id))->fixture);
            }
        } leaves{&tree, &visit};
        tree.Query(&leaves, box);
    }
    template <class Report> void RayCast(const b2RayCastInput& in, Report& report) {
        struct Leaves {
            const b2BroadPhase* tree;
            Report* report;
            float RayCastCallback(const b2RayCastInput& sub, int32 id) {
                auto* proxy = static_cast<b2FixtureProxy*>(tree->GetUserData(id));
                return RayLeaf(sub, proxy->fixture, proxy->childIndex, *report);
            }
        } leaves{&tree, &report};
        tree.RayCast(&leaves, in);
    }
};
}  // namespace

RaycastHit Physics::Raycast(Vec2 origin, Vec2 dir, float distance, LayerMask mask) {
    b2World* w = World();
    if (!w) return {};
    WorldSource source(*w);
    return RaycastIn(source, origin, dir, distance, mask);
}

RaycastHit Physics::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 dir, float distance, LayerMask mask) {
    if (!Finite(size)) return {};
    b2World* w = World();
    if (!w) return {};
    WorldSource source(*w);
    return BoxCastIn(source, center, size, angle, dir, distance, mask);
}

RaycastHit Physics::CircleCast(Vec2 center, float radius, Vec2 dir, float distance, LayerMask mask) {
    if (!std::isfinite(radius)) return {};
    b2World* w = World();
    if (!w) return {};
    WorldSource source(*w);
    return CircleCastIn(source, center, radius, dir, distance, mask);
}

Collider* Physics::OverlapPoint(Vec2 point, LayerMask mask) {
    b2World* w = World();
    if (!w) return nullptr;
    WorldSource source(*w);
    return OverlapPointIn(source, point, mask);
}

Collider* Physics::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask) {
    b2World* w = World();
    if (!w || !Finite(center) || !Finite(size) || !std::isfinite(angle)) return nullptr;
    b2PolygonShape s;
    MakeBox(s, size);
    const b2Transform xf(B(center), b2Rot(angle * math::Deg2Rad));
    b2AABB box;
    // The tree stores fattened boxes, so this bounding box only picks candidates; b2TestOverlap
    // decides below.
    s.ComputeAABB(&box, xf, 0);
    Collider* found = nullptr;
    WorldSource source(*w);
    source.Query(box, [&](b2Fixture* f) {
        if (!Counts(f, mask)) return true;
        const b2Shape* other = f->GetShape();
        // One overlapping child settles the fixture. Returning false then stops the walk, so with
        // several overlapping colliders the tree's order decides which is returned.
        for (int i = 0; i < other->GetChildCount(); ++i) {
            if (b2TestOverlap(&s, 0, other, i, xf, f->GetBody()->GetTransform())) {
                found = ColliderOf(f);
                return false;
            }
        }
        return true;
    });
    return found;
}

Vec2 Physics::gravity() { return ProjectSettings::instance().gravity; }

}  // namespace engine
