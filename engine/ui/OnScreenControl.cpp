/*
 * Feeds a touch value into the input layer through a control id, looked up from the path on enable
 * or at the first send.
 */
#include "engine/ui/OnScreenControl.h"

#include "engine/input/InputSystem.h"

namespace engine {

void OnScreenControl::Rebind() {
    // Set even when the lookup fails, so later sends do not repeat it.
    bound_ = true;
    controlId_ = -1;
    InputSystem* in = GetSystem<InputSystem>();
    if (in && !controlPath().empty()) controlId_ = in->ControlId(controlPath());
}

void OnScreenControl::SendValueToControl(Vec2 value) {
    if (!bound_) Rebind();
    sent_ = value;
    if (controlId_ < 0) return;
    if (InputSystem* in = GetSystem<InputSystem>()) in->SetControl(controlId_, value);
}

void OnScreenControl::OnEnable() { Rebind(); }

void OnScreenControl::OnDisable() {
    if (sent_ != Vec2{}) SendDefaultValueToControl();
}

}  // namespace engine
