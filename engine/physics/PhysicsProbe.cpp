#include "engine/physics/PhysicsProbe.h"

#include "engine/core/Runtime.h"
#include "engine/physics/CastRules.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

using namespace cast;

namespace {
b2AABB BoxOf(float lx, float ly, float ux, float uy) {
    b2AABB box;
    box.lowerBound.Set(lx, ly);
    box.upperBound.Set(ux, uy);
    return box;
}
}  // namespace

// The gathered list walked as the tree would walk it. The tree reports leaves depth first, and its walks
// differ only in which subtrees they skip, so the list, gathered by one walk, holds every leaf another walk
// inside the area reports, in the same order; each is put to the same test the tree puts a leaf to. A cast
// that reaches outside the area marks the source, and the probe asks the world instead.
struct PhysicsProbe::Source {
    const PhysicsProbe& probe;
    bool outside = false;

    bool Covers(const b2AABB& box) {
        const bool in = box.lowerBound.x >= probe.min_.x && box.lowerBound.y >= probe.min_.y &&
                        box.upperBound.x <= probe.max_.x && box.upperBound.y <= probe.max_.y;
        outside = outside || !in;
        return in;
    }

    template <class Visit> void Query(const b2AABB& box, Visit visit) {
        if (!Covers(box)) return;
        for (const Candidate& c : probe.candidates_)
            if (b2TestOverlap(BoxOf(c.lowerX, c.lowerY, c.upperX, c.upperY), box) && !visit(c.fixture)) return;
    }

    template <class Report> void RayCast(const b2RayCastInput& in, Report& report) {
        // b2DynamicTree::RayCast, leaf by leaf. A leaf whose parent the tree would have skipped cannot be
        // hit: its shape lies inside its box, which lies inside the parent's.
        const b2Vec2 p1 = in.p1, p2 = in.p2;
        b2Vec2 r = p2 - p1;
        r.Normalize();
        const b2Vec2 v = b2Cross(1.0f, r);  // perpendicular to the segment
        const b2Vec2 absV = b2Abs(v);
        float maxFraction = in.maxFraction;
        b2AABB segment;
        auto clip = [&] {
            const b2Vec2 t = p1 + maxFraction * (p2 - p1);
            segment.lowerBound = b2Min(p1, t);
            segment.upperBound = b2Max(p1, t);
        };
        clip();
        if (!Covers(segment)) return;
        for (const Candidate& c : probe.candidates_) {
            const b2AABB box = BoxOf(c.lowerX, c.lowerY, c.upperX, c.upperY);
            if (!b2TestOverlap(box, segment)) continue;
            // Separating axis for the segment: |dot(v, p1 - c)| > dot(|v|, h).
            const b2Vec2 centre = box.GetCenter();
            const b2Vec2 h = box.GetExtents();
            const float separation = b2Abs(b2Dot(v, p1 - centre)) - b2Dot(absV, h);
            if (separation > 0.0f) continue;
            b2RayCastInput sub;
            sub.p1 = in.p1;
            sub.p2 = in.p2;
            sub.maxFraction = maxFraction;
            const float value = RayLeaf(sub, c.fixture, c.child, report);
            if (value == 0.0f) return;
            if (value > 0.0f) {
                maxFraction = value;
                clip();
            }
        }
    }
};

void PhysicsProbe::Gather(Vec2 min, Vec2 max) {
    if (PhysicsSystem* system = GetSystem<PhysicsSystem>()) {
        Gather(*system, min, max);
        return;
    }
    // Nothing gathered answers nothing: every cast then goes to the world, which says what is wrong.
    candidates_.clear();
    world_ = nullptr;
}

void PhysicsProbe::Gather(PhysicsSystem& physics, Vec2 min, Vec2 max) {
    candidates_.clear();
    world_ = nullptr;
    if (!Finite(min) || !Finite(max) || min.x > max.x || min.y > max.y) return;
    world_ = &physics.world();
    gatheredAt_ = PhysicsSystem::worldChanges();
    min_ = min;
    max_ = max;
    const b2BroadPhase& tree = world_->GetContactManager().m_broadPhase;
    struct Leaves {
        const b2BroadPhase* tree;
        std::vector<Candidate>* out;
        bool QueryCallback(int32 id) {
            auto* proxy = static_cast<b2FixtureProxy*>(tree->GetUserData(id));
            // Triggers and parts without a collider never count for any cast.
            if (proxy->fixture->IsSensor() || !ColliderOf(proxy->fixture)) return true;
            const b2AABB& box = tree->GetFatAABB(id);
            out->push_back({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, proxy->fixture,
                            proxy->childIndex});
            return true;
        }
    } leaves{&tree, &candidates_};
    tree.Query(&leaves, BoxOf(min.x, min.y, max.x, max.y));
}

bool PhysicsProbe::current() const { return world_ && PhysicsSystem::worldChanges() == gatheredAt_; }

RaycastHit PhysicsProbe::Raycast(Vec2 origin, Vec2 dir, float distance, LayerMask mask) const {
    if (current()) {
        Source source{*this};
        const RaycastHit hit = RaycastIn(source, origin, dir, distance, mask);
        if (!source.outside) return hit;
    }
    ++worldCasts_;
    return Physics::Raycast(origin, dir, distance, mask);
}

RaycastHit PhysicsProbe::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 dir, float distance, LayerMask mask) const {
    if (current()) {
        Source source{*this};
        const RaycastHit hit = BoxCastIn(source, center, size, angle, dir, distance, mask);
        if (!source.outside) return hit;
    }
    ++worldCasts_;
    return Physics::BoxCast(center, size, angle, dir, distance, mask);
}

RaycastHit PhysicsProbe::CircleCast(Vec2 center, float radius, Vec2 dir, float distance, LayerMask mask) const {
    if (current()) {
        Source source{*this};
        const RaycastHit hit = CircleCastIn(source, center, radius, dir, distance, mask);
        if (!source.outside) return hit;
    }
    ++worldCasts_;
    return Physics::CircleCast(center, radius, dir, distance, mask);
}

}  // namespace engine
