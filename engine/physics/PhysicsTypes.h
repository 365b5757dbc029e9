#pragma once
// Plain values the physics layer hands to gameplay code: bounds, contact points, contact filters,
// collision reports and cast hits. World units throughout.
#include "engine/core/Math.h"
#include "engine/core/Project.h"

namespace engine {

class Collider;

/// An axis-aligned box in world units.
struct Bounds {
    Vec2 center;   ///< world units
    Vec2 extents;  ///< half the size, world units
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
    Vec2 size() const { return extents * 2.f; }
    bool Contains(Vec2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    /// Gap between two boxes (world units): the length of the shortest line joining them, 0 when they touch
    /// or overlap.
    static float Distance(const Bounds& a, const Bounds& b) {
        const float gx = std::fmax(0.f, std::fabs(a.center.x - b.center.x) - a.extents.x - b.extents.x);
        const float gy = std::fmax(0.f, std::fabs(a.center.y - b.center.y) - a.extents.y - b.extents.y);
        return std::sqrt(gx * gx + gy * gy);
    }
};

/// One point where two colliders touch, seen from one of them ("this" side).
struct ContactPoint {
    Vec2 point;                         ///< world position of the contact
    Vec2 normal;                        ///< unit normal pointing FROM `collider` TOWARD this side
    Collider* collider = nullptr;       ///< the collider being touched (the other one)
    Collider* otherCollider = nullptr;  ///< this side's own collider
};

/// Which contacts a query reports.
struct ContactFilter {
    LayerMask layerMask;        ///< layers of the touched collider that count, when useLayerMask
    bool useLayerMask = false;  ///< false: every layer counts
    bool useTriggers = false;   ///< true: contacts with or of trigger colliders count too
    void SetLayerMask(LayerMask m) {
        layerMask = m;
        useLayerMask = true;
    }
    bool Accepts(int layer) const { return !useLayerMask || layerMask.Contains(layer); }
};

/// What OnCollisionEnter/OnCollisionExit receive, seen from the receiving side.
struct Collision {
    static constexpr int kMaxContacts = 2;
    Collider* collider = nullptr;       ///< the collider hit (the other one)
    Collider* otherCollider = nullptr;  ///< the receiving side's own collider
    ContactPoint contacts[kMaxContacts];
    int contactCount = 0;   ///< 0 on exit
    Vec2 relativeVelocity;  ///< velocity of the other body minus this side's, world units per second
    const ContactPoint* begin() const { return contacts; }
    const ContactPoint* end() const { return contacts + contactCount; }
};

/// The first thing a ray or shape cast met. `hit` false: nothing (the other fields are zero).
struct RaycastHit {
    bool hit = false;
    Vec2 point;          ///< world position of the hit
    Vec2 normal;         ///< surface normal at the hit, pointing back toward the caster
    float distance = 0;  ///< world units travelled before the hit (0 when the cast started inside)
    Collider* collider = nullptr;
    explicit operator bool() const { return hit; }
};

}  // namespace engine
