#pragma once
// OnScreenButton: a touch button that holds its control at 1 while a pointer presses it and at 0
// otherwise. Each pointer counts on its own, so a second finger leaving the button does not release it
// while the first still holds it.
#include <string>
#include <vector>

#include "engine/data/Reflection.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class OnScreenButton : public OnScreenControl, public PointerDownHandler, public PointerUpHandler {
public:
    std::string m_ControlPath;  ///< "<Touch>/jump"

    const std::string& controlPath() const override { return m_ControlPath; }
    bool isPressed() const { return !pointers_.empty(); }

    /// Presses or releases on behalf of a pointer (what a pointer down or up on the button does).
    void Press(int pointerId);
    void Release(int pointerId);

    void OnPointerDown(const PointerEvent& e) override { Press(e.pointerId); }
    void OnPointerUp(const PointerEvent& e) override { Release(e.pointerId); }

    void Awake() override;
    void OnDisable() override;

private:
    std::vector<int> pointers_;  // holding it now
    REFLECT_TYPE(OnScreenButton)
};

}  // namespace engine
