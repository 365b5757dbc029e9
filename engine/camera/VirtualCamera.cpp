/*
 * Works out where one virtual camera frames the scene. While enabled it is registered with the
 * director, whose UpdateState call takes the target, applies dead zone and damping, then confines
 * the result. state_ carries the framed point from frame to frame, and valid_ tells whether it may
 * be damped from or must first jump to the target.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Runtime.h"
#include "engine/tiles/LevelBounds.h"

namespace engine {

REGISTER_COMPONENT(VirtualCamera)

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("follow", &VirtualCamera::follow);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("damping", &VirtualCamera::damping);
    t.Field("deadZone", &VirtualCamera::deadZone);
    t.Field("orthographicSize", &VirtualCamera::orthographicSize);
    t.Field("priority", &VirtualCamera::priority);
    t.Field("useConfiner", &VirtualCamera::useConfiner);
    t.Field("confinerMin", &VirtualCamera::confinerMin);
    t.Field("confinerMax", &VirtualCamera::confinerMax);
    t.Field("confineToTileMap", &VirtualCamera::confineToTileMap);
    t.Field("sideOverscan", &VirtualCamera::sideOverscan);
    t.Private("_state", &VirtualCamera::state_);
}

namespace {
CameraDirector* DirectorOf(const Component& c) {
    Runtime* rt = c.sceneObject().runtime();
    // An object outside a scene falls back to the current runtime; with neither, the caller gets
    // null and skips the director.
    if (!rt) rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<CameraDirector>() : nullptr;
}

// Fraction of the gap to close this frame: 99% of it within `seconds`.
float DampFraction(float dt, float seconds) {
    // Tested before dt, so zero damping closes the gap even in a frame of no duration, and the
    // division below never sees zero.
    if (seconds <= 0) return 1.f;
    if (dt <= 0) return 0.f;
    // The power makes the result independent of frame rate: 0.1 s of a 0.5 s damping leaves
    // 0.01^0.2, about 40% of the gap, in one step or several.
    return 1.f - std::pow(0.01f, dt / seconds);
}
}  // namespace

void VirtualCamera::OnEnable() {
    // The first update after enabling jumps to the target instead of gliding from an old framing.
    valid_ = false;
    if (CameraDirector* d = DirectorOf(*this)) {
        activation_ = d->NextActivation();
        d->Register(this);
    }
}

void VirtualCamera::OnDisable() {
    if (CameraDirector* d = DirectorOf(*this)) d->Unregister(this);
}

Vec2 VirtualCamera::Target() const {
    if (SceneObject* t = follow.get()) return t->transform.position().xy() + followOffset;
    // With nothing to follow, the target is the current framing, so the view rests; before the
    // first update it is the object's position.
    return valid_ ? state_ : transform().position().xy();
}

void VirtualCamera::SnapToTarget() {
    state_ = Target();
    valid_ = true;
}

bool VirtualCamera::ConfineBounds(Vec2& mn, Vec2& mx) const {
    if (useConfiner) {
        // The corners may be given in either order.
        mn = {std::fmin(confinerMin.x, confinerMax.x), std::fmin(confinerMin.y, confinerMax.y)};
        mx = {std::fmax(confinerMin.x, confinerMax.x), std::fmax(confinerMin.y, confinerMax.y)};
        return true;
    }
    if (!confineToTileMap) return false;
    Runtime* rt = sceneObject().runtime();
    const LevelBounds* level = rt ? rt->GetSystem<LevelBounds>() : nullptr;
    return level && level->Get(mn, mx);
}

Vec2 VirtualCamera::Confine(Vec2 p, float aspect) const {
    Vec2 mn, mx;
    if (!ConfineBounds(mn, mx)) return p;
    float halfH = orthographicSize, halfW = orthographicSize * aspect;
    // Measured in view heights: size 5 and overscan 0.1 widen each side by 0.1 * 10 = 1 unit.
    // Negative values count as 0.
    float over = std::fmax(0.f, sideOverscan) * 2 * halfH;
    mn.x -= over;
    mx.x += over;
    // A view larger than the bounds is centred on them.
    p.x = (mx.x - mn.x) <= 2 * halfW ? (mn.x + mx.x) * 0.5f : math::Clamp(p.x, mn.x + halfW, mx.x - halfW);
    // With half height 5, bounds 0..20 allow 5..15; bounds 0..8 are too low for the view and give
    // the centre, 4.
    p.y = (mx.y - mn.y) <= 2 * halfH ? (mn.y + mx.y) * 0.5f : math::Clamp(p.y, mn.y + halfH, mx.y - halfH);
    return p;
}

void VirtualCamera::UpdateState(float dt, float aspect) {
    Vec2 target = Target();
    if (!valid_) {
        state_ = target;
        valid_ = true;
    } else {
        Vec2 desired = state_;
        Vec2 half = deadZone * 0.5f;
        float dx = target.x - state_.x, dy = target.y - state_.y;
        // Moves just far enough to put the target on the box's edge: with a box 2 wide and the
        // target 3 to the right, the goal is 2 to the right.
        if (dx > half.x) desired.x = target.x - half.x;
        else if (dx < -half.x) desired.x = target.x + half.x;
        if (dy > half.y) desired.y = target.y - half.y;
        else if (dy < -half.y) desired.y = target.y + half.y;
        state_.x += (desired.x - state_.x) * DampFraction(dt, damping.x);
        state_.y += (desired.y - state_.y) * DampFraction(dt, damping.y);
    }
    // The confined point is what gets stored, so the next frame damps from the edge and not from
    // somewhere beyond it.
    state_ = Confine(state_, aspect);
    // The camera's own object is placed by the director, not by its virtual camera.
    if (!GetComponent<Camera>()) {
        Vec3 p = transform().position();
        if (p.x != state_.x || p.y != state_.y) transform().SetPosition(Vec3{state_, p.z});
    }
}

}  // namespace engine
