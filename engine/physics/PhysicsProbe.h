#pragma once
// PhysicsProbe: several casts close together answered from one look-up in the world's tree. Gather the
// area the casts lie in, then cast: each answer is the one Physics::Raycast, BoxCast or CircleCast gives
// (the same colliders, layer masks and triggers, the same nearest hit and the same one on a tie), found
// among the colliders gathered there. A cast reaching outside the area, or made after the world changed
// (a physics step; a collider made, moved or removed), goes to the running world instead, so a probe is
// never wrong, only slower. The gathered list is kept: a probe held by a behaviour allocates only until it
// has seen its most crowded area. Casts may run inside physics callbacks.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Project.h"
#include "engine/physics/PhysicsTypes.h"

class b2World;
class b2Fixture;

namespace engine {

class PhysicsSystem;

class PhysicsProbe {
public:
    /// Finds the colliders around the area from `min` to `max` (world units) in the running world.
    void Gather(Vec2 min, Vec2 max);
    /// The same in the world of `physics` (a behaviour keeps its runtime's system from Awake).
    void Gather(PhysicsSystem& physics, Vec2 min, Vec2 max);

    RaycastHit Raycast(Vec2 origin, Vec2 dir, float distance, LayerMask mask) const;
    RaycastHit BoxCast(Vec2 center, Vec2 size, float angle, Vec2 dir, float distance, LayerMask mask) const;
    RaycastHit CircleCast(Vec2 center, float radius, Vec2 dir, float distance, LayerMask mask) const;

    /// True while the world is as it was at the last Gather (nothing stepped, made, moved or removed since):
    /// what was read from it then, a collider's bounds included, still holds.
    bool current() const;
    /// Colliders (shape parts, for chains) gathered by the last Gather.
    int gathered() const { return static_cast<int>(candidates_.size()); }
    /// Casts that went to the world since this probe was made: outside the area or after a change.
    int64_t worldCasts() const { return worldCasts_; }

private:
    struct Candidate {
        float lowerX, lowerY, upperX, upperY;  // the tree's (fattened) box of this part
        b2Fixture* fixture;
        int child;
    };
    struct Source;

    std::vector<Candidate> candidates_;  // in the tree's walking order
    b2World* world_ = nullptr;           // where they were gathered; null: nothing gathered
    uint64_t gatheredAt_ = 0;            // PhysicsSystem::worldChanges() then
    Vec2 min_, max_;
    mutable int64_t worldCasts_ = 0;
};

}  // namespace engine
