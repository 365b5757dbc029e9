/*
 * Turns a 0..1 value into a handle position and, optionally, a content offset. Drags and steps go
 * through SetValue into Set, which clamps, stores, redraws and then notifies. The content is
 * placed relative to the position recorded in Awake, so repeated updates do not add up.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(Scrollbar)

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    t.Base<AxisControl>();
    t.Field("size", &Scrollbar::size);
    t.Field("handleRect", &Scrollbar::handleRect);
    t.Field("content", &Scrollbar::content);
    t.Field("viewport", &Scrollbar::viewport);
    t.Field("value", &Scrollbar::m_Value);
    t.Operation("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::Awake() {
    Selectable::Awake();
    // Must be read before UpdateVisuals first moves the content, or the scroll offset would be
    // counted twice.
    if (UIRect* c = content.get()) contentHome_ = c->anchoredPosition;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    m_Value = math::Clamp01(m_Value);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = math::Clamp01(v);
    // An unchanged value ends here, so a handler that sets the same value again does not recurse.
    if (v == m_Value) return;
    m_Value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_Value);
}

void Scrollbar::UpdateVisuals() {
    int axis = horizontal() ? 0 : 1;
    auto at = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    float s = math::Clamp01(size);
    float n = reversed() ? 1 - m_Value : m_Value;
    if (UIRect* h = handleRect.get()) {
        // The handle's start moves only over the uncovered part: size 0.2 and value 0.5 give
        // anchors 0.4 to 0.6.
        float start = n * (1 - s);
        at(h->anchorMin) = start;
        at(h->anchorMax) = start + s;
    }
    UIRect* c = content.get();
    UIRect* v = viewport.get();
    if (!c || !v) return;
    // Content smaller than the viewport gives zero overflow and stays at its home position.
    float overflow =
        std::max(0.f, horizontal() ? c->Box().size().x - v->Box().size().x : c->Box().size().y - v->Box().size().y);
    // Vertical bars: 1 shows the top, so the content rises as the value falls. Horizontal: 0 shows the left.
    if (horizontal()) c->anchoredPosition.x = contentHome_.x - (reversed() ? 1 - m_Value : m_Value) * overflow;
    else c->anchoredPosition.y = contentHome_.y + (reversed() ? m_Value : 1 - m_Value) * overflow;
}

void Scrollbar::SetFromTravel(float pos, float length) {
    float s = math::Clamp01(size);
    float travel = length * (1 - s);
    // Centres the handle on the pointer: length 100 and size 0.2 leave a travel of 80, so pos 50
    // gives (50 - 10) / 80 = 0.5. A handle that fills the track has no travel and yields 0 instead
    // of dividing by zero.
    float n = travel > 1e-3f ? math::Clamp01((pos - length * s * 0.5f) / travel) : 0.f;
    SetValue(reversed() ? 1 - n : n);
}

void Scrollbar::Step(float sign) { SetValue(m_Value + sign * 0.1f); }

}  // namespace engine
