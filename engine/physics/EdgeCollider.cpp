#include "engine/physics/EdgeCollider.h"

#include <cmath>

namespace engine {

REGISTER_COMPONENT(EdgeCollider)
void EdgeCollider::Reflect(TypeBuilder<EdgeCollider>& t) {
    t.Base<Collider>();
    t.Field("points", &EdgeCollider::points);
}

namespace {
// Box2D refuses segments shorter than its slop.
constexpr float kMinSegment = 0.0075f;
}  // namespace

void EdgeCollider::BuildGeometry(const Affine2& m, ColliderGeometry& out) {
    out = {};
    hostPoints_.clear();
    for (Vec2 p : points) {
        Vec2 h = m.Apply(p + offset);
        if (!std::isfinite(h.x) || !std::isfinite(h.y)) return;
        // Points that fall on top of the previous one add no segment.
        if (!hostPoints_.empty() && Vec2::Distance(hostPoints_.back(), h) < kMinSegment) continue;
        hostPoints_.push_back(h);
    }
    if (hostPoints_.size() < 2) return;
    out.kind = ColliderGeometry::Kind::Chain;
    out.chain = &hostPoints_;
}

bool EdgeCollider::ShapeFieldsChanged() const { return points != builtPoints_ || offset != builtOffset_; }

void EdgeCollider::RememberShapeFields() {
    builtPoints_ = points;
    builtOffset_ = offset;
}

}  // namespace engine
