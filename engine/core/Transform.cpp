/*
 * Works out world placement by walking the parent chain on every call, with nothing cached, and
 * turns world requests back into local values against the current parent. Matrices carry x and y,
 * while z and rotation are summed separately along the chain. Setters write the local field before
 * calling Touch, so the watcher is told when the new value is in place.
 */
#include "engine/core/Transform.h"

#include <cstring>

#include "engine/core/SceneObject.h"

namespace engine {

Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * math::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A scale of zero cannot be undone, so only the translation is reversed instead of dividing by
    // nearly zero.
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};
    float id = 1.f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The inverse move is the old one sent through the inverted 2x2 part: scale 2 with tx 6 gives
    // a = 0.5 and tx = -3, so 10 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

void Transform::Touch() {
    ++version_;
    object_->NotifyWatcher();
}

void Transform::TouchScale() { object_->NotifyWatcher(); }

Transform* Transform::parent() const { return object_->parent() ? &object_->parent()->transform : nullptr; }
int Transform::childCount() const { return static_cast<int>(object_->children().size()); }
Transform* Transform::GetChild(int i) const {
    auto& ch = object_->children();
    if (i < 0 || i >= static_cast<int>(ch.size())) return nullptr;
    return &ch[static_cast<size_t>(i)]->transform;
}

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Affine2 m = WorldMatrix();
    float z = localPosition.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->localPosition.z;
    return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) {
        localPosition = world;
    } else {
        Vec2 l = p->WorldMatrix().Inverse().Apply(world.xy());
        localPosition = {l.x, l.y, world.z - p->position().z};
    }
    Touch();
}

float Transform::rotation() const {
    float r = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    // Adding the missing difference leaves the parents' share alone: local 10 under a parent at
    // 30, asked for 90, gains 50 and becomes 60.
    localRotation += worldDegrees - rotation();
    Touch();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

Vec2 Transform::right() const {
    float r = rotation() * math::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = rotation() * math::Deg2Rad;
    return {-std::sin(r), std::cos(r)};
}

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
    // World values are read before Reparent, since they depend on the old chain.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    object_->Reparent(newParent ? &newParent->object() : nullptr);
    if (keepWorldPosition) {
        localRotation = 0;
        localScale = {1, 1, 1};
        Vec3 ps = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
        // A parent scale near zero cannot be divided out, so the world scale is kept as the local
        // one.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        SetRotation(wr);
        SetPosition(wp);
    }
    // Needed even when the local values stay, as a new parent alone can move the object.
    Touch();
}

Transform* Transform::Find(const char* path) const {
    SceneObject* o = object_->FindChild(path);
    return o ? &o->transform : nullptr;
}

}  // namespace engine
