/*
 * Turns a rectangle into a four-cornered polygon in the frame of the given matrix, with a rounding
 * radius. The geometry starts out empty, so returning early means the box has no shape. The values
 * a shape was built from are remembered, and comparing them with the current fields tells whether
 * it must be rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(BoxCollider)
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::size);
    t.Field("edgeRadius", &BoxCollider::edgeRadius);
}

namespace {
// Box2D merges vertices closer than about this; a thinner box has no area it can use.
constexpr float kMinSide = 0.01f;
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void BoxCollider::BuildGeometry(const Affine2& m, ColliderGeometry& out) {
    out = {};
    Vec2 h = size * 0.5f;
    // Sides are measured after scaling: a height of 0.05 under a scale of 0.1 becomes 0.005, below
    // kMinSide, and yields no shape.
    Vec2 sideX = m.ApplyVector({size.x, 0}), sideY = m.ApplyVector({0, size.y});
    if (!Finite(offset) || !Finite(size) || !std::isfinite(edgeRadius) || sideX.Length() < kMinSide ||
        sideY.Length() < kMinSide)
        return;
    out.kind = ColliderGeometry::Kind::Polygon;
    out.polygonCount = 4;
    out.polygon[0] = m.Apply(offset + Vec2{-h.x, -h.y});
    out.polygon[1] = m.Apply(offset + Vec2{h.x, -h.y});
    out.polygon[2] = m.Apply(offset + Vec2{h.x, h.y});
    out.polygon[3] = m.Apply(offset + Vec2{-h.x, h.y});
    // One radius serves both axes, so the larger scale wins: 0.1 under a scale of 2 by 3 gives
    // 0.3. A negative edgeRadius counts as 0.
    float scale = std::max(Vec2{m.a, m.b}.Length(), Vec2{m.c, m.d}.Length());
    out.radius = std::max(0.f, edgeRadius) * scale;
}

bool BoxCollider::ShapeFieldsChanged() const {
    return size != builtSize_ || offset != builtOffset_ || edgeRadius != builtEdge_;
}

void BoxCollider::RememberShapeFields() {
    builtSize_ = size;
    builtOffset_ = offset;
    builtEdge_ = edgeRadius;
}

}  // namespace engine
