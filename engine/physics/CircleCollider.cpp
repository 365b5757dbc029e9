/*
 * Builds a disc from the radius and offset, and remembers both so that a later change to either
 * can be noticed.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(CircleCollider)
void CircleCollider::Reflect(TypeBuilder<CircleCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &CircleCollider::radius);
}

void CircleCollider::BuildGeometry(const Affine2& m, ColliderGeometry& out) {
    out = {};
    float scale = std::max(Vec2{m.a, m.b}.Length(), Vec2{m.c, m.d}.Length());
    // A disc can't become an ellipse, so radius 0.5 under a scale of 2 by 3 becomes 1.5. The
    // minimum below also turns away negative radii, leaving the geometry at Kind::None.
    float r = radius * scale;
    // Below Box2D's slop a disc has no usable size.
    if (!std::isfinite(r) || !std::isfinite(offset.x) || !std::isfinite(offset.y) || r < 0.005f) return;
    out.kind = ColliderGeometry::Kind::Circle;
    out.center = m.Apply(offset);
    out.radius = r;
}

// builtRadius_ starts at -1, so a collider with an ordinary radius counts as changed until its
// fields are first remembered.
bool CircleCollider::ShapeFieldsChanged() const { return radius != builtRadius_ || offset != builtOffset_; }

void CircleCollider::RememberShapeFields() {
    builtRadius_ = radius;
    builtOffset_ = offset;
}

}  // namespace engine
