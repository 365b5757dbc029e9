#pragma once
// EdgeCollider: an open polyline of line segments (a chain). Bodies collide with either side of it.
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class EdgeCollider : public Collider {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};  ///< at least two, in the object's local space
    void SetPoints(std::vector<Vec2> p) {
        points = std::move(p);
        Changed();
    }

    void BuildGeometry(const Affine2& toHost, ColliderGeometry& out) override;
    bool ShapeFieldsChanged() const override;

protected:
    void RememberShapeFields() override;

private:
    std::vector<Vec2> builtPoints_;
    Vec2 builtOffset_;
    std::vector<Vec2> hostPoints_;  // the chain in the host frame, reused between builds

    REFLECT_TYPE(EdgeCollider)
};

}  // namespace engine
