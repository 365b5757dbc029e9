#pragma once
// CircleCollider: a disc. Under a non-uniform scale it uses the larger scale factor.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Collider {
public:
    float radius = 0.5f;  ///< in the object's local space (world units before scale)
    void SetRadius(float r) {
        radius = r;
        Changed();
    }

    void BuildGeometry(const Affine2& toHost, ColliderGeometry& out) override;
    bool ShapeFieldsChanged() const override;

protected:
    void RememberShapeFields() override;

private:
    float builtRadius_ = -1;
    Vec2 builtOffset_;

    REFLECT_TYPE(CircleCollider)
};

}  // namespace engine
