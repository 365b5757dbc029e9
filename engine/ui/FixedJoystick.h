#pragma once
// FixedJoystick: an on-screen stick that stays where the layout put it. The finger that pressed it steers
// it: the direction runs from the background's centre to the finger, in units of the background's half
// size, and is cut to length 1; each axis below deadZone reads zero. The handle follows, up to handleRange of the
// radius. Other fingers on the stick are ignored until that finger lifts, which centres it again. With a
// control path it also writes its direction into the input layer.
#include <string>

#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class UIRect;

class FixedJoystick : public OnScreenControl, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    float handleRange = 1;      ///< how far the handle travels, in background radii
    float deadZone = 0;         ///< each axis reads zero up to this, in background radii
    Ref<UIRect> background;     ///< the stick's area; its own UIRect when not set
    Ref<UIRect> handle;         ///< the knob that follows the finger
    std::string m_ControlPath;  ///< optional: "<Touch>/stick"

    /// Where the stick points: length 0..1, y up.
    Vec2 Direction() const { return input_; }
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    bool held() const { return pointer_ != kNone; }

    const std::string& controlPath() const override { return m_ControlPath; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Awake() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000000;
    void Steer(Vec2 screen);
    void Centre();

    Vec2 input_;
    int pointer_ = kNone;
    REFLECT_TYPE(FixedJoystick)
};

}  // namespace engine
