#pragma once
// BoxCollider: a rectangle, optionally with rounded edges that grow it outward by edgeRadius.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};       ///< width and height in the object's local space (world units before scale)
    float edgeRadius = 0;  ///< rounds the corners and grows the box outward by this much (world units)
    void SetSize(Vec2 s) {
        size = s;
        Changed();
    }
    void SetEdgeRadius(float r) {
        edgeRadius = r;
        Changed();
    }

    void BuildGeometry(const Affine2& toHost, ColliderGeometry& out) override;
    bool ShapeFieldsChanged() const override;

protected:
    void RememberShapeFields() override;

private:
    Vec2 builtSize_, builtOffset_;
    float builtEdge_ = -1;

    REFLECT_TYPE(BoxCollider)
};

}  // namespace engine
