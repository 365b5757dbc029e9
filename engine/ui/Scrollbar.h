#pragma once
// Scrollbar: a value 0..1 shown by a handle that covers `size` of its track. Pointers drag it, Move steps it
// by a tenth along its axis. With a `content` rectangle and a `viewport` it scrolls the content too: at the
// value 1 (bottom-to-top bars) or 0 (left-to-right bars) the content sits where the scene put it, and the
// other end moves it by as much as it is larger than the viewport. Put a RectMask on the viewport to clip it.
#include "engine/core/Event.h"
#include "engine/ui/AxisControl.h"

namespace engine {

class Scrollbar : public AxisControl {
public:
    Scrollbar() { direction = SlideDirection::BottomToTop; }
    float size = 0.2f;  ///< 0..1 of the track the handle covers
    Ref<UIRect> handleRect;
    Ref<UIRect> content;   ///< scrolled with the value (optional)
    Ref<UIRect> viewport;  ///< the visible window onto `content`
    /// Raised with the new value whenever it changes through SetValue, a drag or Move.
    Event<float> onValueChanged;

    /// The value, 0..1. The setters may run anywhere, also inside physics callbacks.
    float value() const { return m_Value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    void Awake() override;
    void OnEnable() override;

protected:
    void SetFromTravel(float pos, float length) override;
    void Step(float sign) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();

    float m_Value = 1;
    Vec2 contentHome_;  // content's anchored position as the scene placed it
    REFLECT_TYPE(Scrollbar)
};

}  // namespace engine
