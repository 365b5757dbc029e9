/*
 * Ties a collider's life cycle to the physics system and works out its world bounds. Awake must
 * come first, as it finds the system the other calls rely on; without one they do nothing.
 * Enabling, disabling and destroying set the wanted state and let the system's sync act on it.
 * Bounds come from the Box2D fixtures while there are any, and otherwise from geometry built on
 * the spot.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cfloat>

#include <box2d/box2d.h>

#include "engine/physics/Body.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

REGISTER_COMPONENT(Collider)
void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("friction", &Collider::friction);
    t.Field("bounciness", &Collider::bounciness);
    t.Field("oneWay", &Collider::oneWay);
    t.Field("offset", &Collider::offset);
    t.Private("_layer", &Collider::layer_);
}

void Collider::Changed() {
    // A collider with no slot in the system's list isn't queued; its fields simply keep their new
    // values.
    if (system_ && index_ >= 0) system_->QueueCollider(*this);
}

Collider::~Collider() {
    // Normally released in OnDisable; this covers a collider deleted without running it.
    if (system_ && index_ >= 0) system_->ReleaseCollider(*this);
}

void Collider::Awake() { system_ = runtime().GetSystem<PhysicsSystem>(); }

void Collider::OnEnable() {
    // Must be set before SyncCollider, which receives nothing but the collider and has to find the
    // wanted state there.
    wantSimulated_ = true;
    if (system_) system_->SyncCollider(*this);
}

void Collider::OnDisable() {
    wantSimulated_ = false;
    if (system_) system_->SyncCollider(*this);
}

void Collider::OnDestroy() {
    wantSimulated_ = false;
    if (!system_) return;
    system_->SyncCollider(*this);
    // Whoever this touched hears about it while this collider still exists.
    system_->FlushEvents();
}

namespace {
void Grow(Vec2& lo, Vec2& hi, Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}
// Bounds takes a centre and half extents: corners (0, 0) and (4, 2) give centre (2, 1) and extents
// (2, 1).
Bounds FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
}  // namespace

Bounds Collider::bounds() const {
    // The box starts inside out, so the first point sets both corners, and a box still inside out
    // at the end means no point was added.
    Vec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
    if (!fixtures_.empty()) {
        // All fixtures of a collider sit on the same host body, so the first one's transform
        // serves for all. It is the physics pose, which can lag behind an object just moved by
        // code.
        const b2Transform& xf = fixtures_.front()->GetBody()->GetTransform();
        for (const b2Fixture* f : fixtures_) {
            const b2Shape* s = f->GetShape();
            switch (s->GetType()) {
                case b2Shape::e_polygon: {
                    auto* p = static_cast<const b2PolygonShape*>(s);
                    // The default skin is Box2D's business; only a chosen edge radius grows the bounds.
                    float r = p->m_radius > b2_polygonRadius * 1.01f ? p->m_radius : 0.f;
                    for (int i = 0; i < p->m_count; ++i) {
                        b2Vec2 w = b2Mul(xf, p->m_vertices[i]);
                        Grow(lo, hi, {w.x - r, w.y - r});
                        Grow(lo, hi, {w.x + r, w.y + r});
                    }
                    break;
                }
                case b2Shape::e_circle: {
                    auto* c = static_cast<const b2CircleShape*>(s);
                    b2Vec2 w = b2Mul(xf, c->m_p);
                    Grow(lo, hi, {w.x - c->m_radius, w.y - c->m_radius});
                    Grow(lo, hi, {w.x + c->m_radius, w.y + c->m_radius});
                    break;
                }
                case b2Shape::e_edge: {
                    auto* e = static_cast<const b2EdgeShape*>(s);
                    b2Vec2 a = b2Mul(xf, e->m_vertex1), b = b2Mul(xf, e->m_vertex2);
                    Grow(lo, hi, {a.x, a.y});
                    Grow(lo, hi, {b.x, b.y});
                    break;
                }
                default: break;
            }
        }
    } else {
        // Not in the world: where the shape would be, from the object's transform.
        ColliderGeometry g;
        // The world matrix stands in for the host's, so the geometry comes out in world space and
        // needs no further transform. The cast is needed because BuildGeometry isn't const.
        const_cast<Collider*>(this)->BuildGeometry(transform().WorldMatrix(), g);
        switch (g.kind) {
            case ColliderGeometry::Kind::Polygon:
                for (int i = 0; i < g.polygonCount; ++i) {
                    Grow(lo, hi, g.polygon[i] - Vec2{g.radius, g.radius});
                    Grow(lo, hi, g.polygon[i] + Vec2{g.radius, g.radius});
                }
                break;
            case ColliderGeometry::Kind::Circle:
                Grow(lo, hi, g.center - Vec2{g.radius, g.radius});
                Grow(lo, hi, g.center + Vec2{g.radius, g.radius});
                break;
            case ColliderGeometry::Kind::Chain:
                if (g.chain)
                    for (Vec2 p : *g.chain) Grow(lo, hi, p);
                break;
            case ColliderGeometry::Kind::None: break;
        }
    }
    // With no usable shape the result is a box of zero size at the object's position, rather than
    // the huge inverted one.
    if (lo.x > hi.x) {
        Vec2 p = transform().position().xy();
        return {p, {0, 0}};
    }
    return FromMinMax(lo, hi);
}

}  // namespace engine
