/*
 * Keeps the set of pointers holding the button and sends 1 or 0 only when the control's last sent
 * value differs.
 */
#include "engine/ui/OnScreenButton.h"

#include <algorithm>

namespace engine {

REGISTER_COMPONENT(OnScreenButton)

void OnScreenButton::Reflect(TypeBuilder<OnScreenButton>& t) {
    t.Field("m_ControlPath", &OnScreenButton::m_ControlPath);
    t.Private("pointers", &OnScreenButton::pointers_);
}

void OnScreenButton::Awake() { pointers_.reserve(4); }

void OnScreenButton::Press(int pointerId) {
    // A pointer pressing twice is listed once, so one release is enough to drop it.
    if (std::find(pointers_.begin(), pointers_.end(), pointerId) == pointers_.end()) pointers_.push_back(pointerId);
    if (sentValue().x != 1.f) SendValueToControl({1, 0});
}

void OnScreenButton::Release(int pointerId) {
    std::erase(pointers_, pointerId);
    if (pointers_.empty() && sentValue().x != 0.f) SendValueToControl({0, 0});
}

void OnScreenButton::OnDisable() {
    // Forgotten here so that the button is unpressed when enabled again.
    pointers_.clear();
    OnScreenControl::OnDisable();
}

}  // namespace engine
