/*
 * Turns the drags of one pointer into a direction in input_, moves the handle to match and sends
 * the value on. The first press claims the stick through pointer_, and events from other pointers
 * are turned away until Centre frees it. Release and disabling both go through Centre, so a stick
 * let go or switched off does not keep its last direction.
 */
#include "engine/ui/FixedJoystick.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(FixedJoystick)

void FixedJoystick::Reflect(TypeBuilder<FixedJoystick>& t) {
    t.Field("handleRange", &FixedJoystick::handleRange);
    t.Field("deadZone", &FixedJoystick::deadZone);
    t.Field("background", &FixedJoystick::background);
    t.Field("handle", &FixedJoystick::handle);
    t.Field("m_ControlPath", &FixedJoystick::m_ControlPath);
    t.Private("input", &FixedJoystick::input_);
}

void FixedJoystick::Awake() {
    if (!background) background = GetComponent<UIRect>();
}

void FixedJoystick::OnPointerDown(const PointerEvent& e) {
    if (pointer_ != kNone) return;
    pointer_ = e.pointerId;
    Steer(e.position);
}

void FixedJoystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) Steer(e.position);
}

void FixedJoystick::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointer_) Centre();
}

void FixedJoystick::OnDisable() {
    // Centred first, so the zero is sent before the base class does its own disabling.
    Centre();
    OnScreenControl::OnDisable();
}

void FixedJoystick::Steer(Vec2 screen) {
    UIRect* bg = background.get();
    Canvas* canvas = bg ? bg->canvas() : nullptr;
    if (!bg || !canvas) return;
    UIBox box = bg->Box();
    Vec2 radius = box.size() * 0.5f;
    // A flat background has no radius to divide by, so the last direction stays.
    if (radius.x <= 0 || radius.y <= 0) return;
    Vec2 d = canvas->ScreenToCanvas(screen) - box.center();
    Vec2 in{d.x / radius.x, d.y / radius.y};
    float len = in.Length();
    // With a radius of 100, a finger 150 to the right gives (1.5, 0), cut to (1, 0); one 50 to the
    // right stays at 0.5.
    if (len > 1) in = in / len;
    // Per axis: a drag straight up must not leave a sliver of x that walks the hero sideways.
    if (std::fabs(in.x) <= deadZone) in.x = 0;
    if (std::fabs(in.y) <= deadZone) in.y = 0;
    input_ = in;
    if (UIRect* h = handle.get())
        h->anchoredPosition = {input_.x * radius.x * handleRange, input_.y * radius.y * handleRange};
    if (!m_ControlPath.empty()) SendValueToControl(input_);
}

void FixedJoystick::Centre() {
    pointer_ = kNone;
    input_ = {};
    if (UIRect* h = handle.get()) h->anchoredPosition = {};
    if (!m_ControlPath.empty()) SendValueToControl(input_);
}

}  // namespace engine
