/*
 * Switches parts of the touch layer on and off for whoever reaches it through the shared instance.
 * Single buttons are shown by activating their objects, while the whole group is hidden through
 * its CanvasGroup. A missing reference logs a warning and the rest of the call carries on where it
 * can.
 */
#include "game/ui/TouchUIController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

REGISTER_COMPONENT(TouchUIController)

void TouchUIController::Reflect(engine::TypeBuilder<TouchUIController>& t) {
    t.Field("InteractionButton", &TouchUIController::InteractionButton);
    t.Field("ContinueButton", &TouchUIController::ContinueButton);
    t.Field("TouchUIParent", &TouchUIController::TouchUIParent);
    t.Private("isInteractionButtonOn", &TouchUIController::isInteractionButtonOn);
    t.Operation("SetInteractionButton", &TouchUIController::SetInteractionButton);
    t.Operation("SetTouchUIParent", &TouchUIController::SetTouchUIParent);
    t.Operation("SetTouchUIParentWithPauseUI", &TouchUIController::SetTouchUIParentWithPauseUI);
}

void TouchUIController::Awake() {
    instance_ = this;
    // Starts hidden, so the button's state in the scene file does not matter.
    SetInteractionButton(false);
}

void TouchUIController::SetInteractionButton(bool isOn) {
    isInteractionButtonOn = isOn;
    if (InteractionButton) InteractionButton->SetActive(isOn);
    else engine::Log::Warning("TouchUIController: no InteractionButton");
}

void TouchUIController::SetTouchUIParent(bool isOn) {
    engine::CanvasGroup* group = TouchUIParent.get();
    if (!group) {
        engine::Log::Warning("TouchUIController: no TouchUIParent");
        return;
    }
    // The three change together: alpha alone would leave invisible controls that still take
    // touches.
    group->alpha = isOn ? 1.f : 0.f;
    group->interactable = isOn;
    group->blocksRaycasts = isOn;
}

void TouchUIController::SetTouchUIParentWithPauseUI(bool isOn) {
    if (ContinueButton) ContinueButton->SetActive(isOn);
    else engine::Log::Warning("TouchUIController: no ContinueButton");
    // Inverted: true shows the continue button and hides the group, false does the reverse.
    SetTouchUIParent(!isOn);
}
