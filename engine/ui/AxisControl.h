#pragma once
// AxisControl: what a slider and a scroll bar share: a direction of travel, pointers that press and drag
// along it, and Move steps along its axis (across it, Move goes on to the neighbouring control).
#include "engine/ui/Selectable.h"

namespace engine {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class AxisControl : public Selectable, public DragHandler {
public:
    SlideDirection direction = SlideDirection::LeftToRight;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnMove(Vec2 direction) override;

protected:
    bool horizontal() const {
        return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
    }
    /// Where the pointer is along the control's rectangle: `pos` from its left or bottom edge and the
    /// rectangle's `length`, in canvas units. False when the control cannot take the pointer.
    bool PointerAlong(const PointerEvent& e, float& pos, float& length) const;
    /// Sets the value from a pointer position along the control (0..1 of the travel, before reversing).
    virtual void SetFromTravel(float pos, float length) = 0;
    /// One Move step: +1 towards the end of travel, -1 back.
    virtual void Step(float sign) = 0;

    REFLECT_TYPE(AxisControl)
};

}  // namespace engine

REFLECT_ENUM(engine::SlideDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
