#pragma once
// Physics: queries against the running world. Trigger colliders are never hit. Shapes are where the last
// physics step (or their creation) put them. A cast that starts inside a collider hits it at distance 0.
// All of these may be called inside physics callbacks; none allocates. Several casts close together every
// step (an enemy's sensing) cost one look-up in the world's tree with a PhysicsProbe.
#include "engine/core/Project.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct Physics {
    /// Closest hit along a ray from origin in direction dir (need not be unit) over `distance` world units.
    static RaycastHit Raycast(Vec2 origin, Vec2 dir, float distance, LayerMask mask);
    /// Sweeps a box (size in world units, rotated by angle degrees) from center along dir over distance.
    static RaycastHit BoxCast(Vec2 center, Vec2 size, float angle, Vec2 dir, float distance, LayerMask mask);
    /// Sweeps a circle of radius (world units) from center along dir over distance.
    static RaycastHit CircleCast(Vec2 center, float radius, Vec2 dir, float distance, LayerMask mask);
    /// A collider containing the world point, or nullptr.
    static Collider* OverlapPoint(Vec2 point, LayerMask mask);
    /// A collider overlapping the box (size in world units, angle in degrees), or nullptr.
    static Collider* OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask);
    /// The world's gravity in world units per second squared (from the project settings).
    static Vec2 gravity();
    /// Every layer: the mask to pass when any collider should count.
    static constexpr LayerMask AllLayers() { return LayerMask{0xffffffffu}; }
};

}  // namespace engine
