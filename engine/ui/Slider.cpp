/*
 * Maps a value in a range to fill and handle anchors, and pointer travel back to a value. Each
 * change ends in Set, which clamps, rounds if asked, stores, updates the anchors and only then
 * notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(Slider)

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<AxisControl>();
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("value", &Slider::m_Value);
    t.Operation("SetValue", &Slider::SetValue);
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // An inverted range works too: min 10, max 0 and value 2 give -8 / -10 = 0.8. An empty range
    // reads as 0.
    return std::fabs(range) < 1e-6f ? 0.f : math::Clamp01((m_Value - minValue) / range);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == m_Value) {
        // The range may have changed although the value did not, so the anchors are refreshed
        // without notifying.
        UpdateVisuals();
        return;
    }
    m_Value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_Value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(m_Value, false);  // a value from data may lie outside the range
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (reversed()) n = 1 - n;
    int axis = horizontal() ? 0 : 1;
    auto at = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (UIRect* f = fillRect.get()) {
        // A reversed slider fills from the far end: value 0.3 of 0..1 gives n = 0.7 and a fill
        // from 0.7 to 1.
        at(f->anchorMin) = reversed() ? n : 0.f;
        at(f->anchorMax) = reversed() ? 1.f : n;
    }
    if (UIRect* h = handleRect.get()) {
        at(h->anchorMin) = n;
        at(h->anchorMax) = n;
    }
}

void Slider::SetFromTravel(float pos, float length) {
    // The lower bound on length avoids dividing by zero on a collapsed track.
    float n = math::Clamp01(pos / std::max(1e-3f, length));
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::Step(float sign) {
    // Whole numbers step by 1, since a tenth of a small range such as 0..3 would round back to the
    // old value.
    float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    SetValue(m_Value + sign * step);
}

}  // namespace engine
