#pragma once
// Transform: where a scene object is. Local values are relative to the parent; world values are computed
// from the chain of parents on demand (hierarchies are shallow). A negative scale mirrors the children.
// Positions in world units, rotation in degrees about z.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// 2D affine matrix [a c tx; b d ty].
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

class Transform {
public:
    explicit Transform(SceneObject* owner) : object_(owner) {}

    SceneObject& object() const { return *object_; }
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int i) const;

    // Code that writes these directly calls Touch() after, or uses the setters: a sleeping body or a
    // static collider hears of its object's move only through them. The setters touch only on a change.
    Vec3 localPosition{};
    float localRotation = 0;  ///< degrees about z
    Vec3 localScale{1, 1, 1};
    void SetLocalPosition(Vec3 p) {
        if (p != localPosition) {
            localPosition = p;
            Touch();
        }
    }
    void SetLocalRotation(float degrees) {
        if (degrees != localRotation) {
            localRotation = degrees;
            Touch();
        }
    }
    void SetLocalScale(Vec3 s) {
        if (s != localScale) {
            localScale = s;
            TouchScale();
        }
    }

    Vec3 position() const;  ///< world position; z adds up along the parents
    void SetPosition(Vec3 world);
    void SetPosition(Vec2 world) { SetPosition(Vec3{world, position().z}); }
    float rotation() const;  ///< world rotation in degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;  ///< product of the scales up the chain
    Vec2 right() const;       ///< unit x axis of the world rotation (scale does not turn it)
    Vec2 up() const;

    Affine2 LocalMatrix() const { return Affine2::TRS(localPosition.xy(), localRotation, localScale.xy()); }
    Affine2 WorldMatrix() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    /// Reparents (nullptr: to the scene root). keepWorldPosition keeps the world position, rotation and scale.
    void SetParent(Transform* newParent, bool keepWorldPosition = true);
    void Detach() { SetParent(nullptr, true); }
    /// Child by path "A/B" below this transform; nullptr when missing.
    Transform* Find(const char* path) const;

    /// Bumped on every move or turn through the setters and Touch; the physics layer reads it to teleport
    /// bodies. A scale change leaves it alone.
    unsigned version() const { return version_; }
    /// Says the local position or rotation changed: bumps the version and tells the object's watcher (the
    /// physics).
    void Touch();
    /// Says the local scale changed: tells the watcher, keeps the version.
    void TouchScale();
    /// Bumps the version without telling the watcher (the physics writing back the pose it simulated).
    void TouchQuietly() { ++version_; }

private:
    SceneObject* object_;
    unsigned version_ = 0;
};

}  // namespace engine
