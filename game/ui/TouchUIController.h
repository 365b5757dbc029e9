#pragma once
// The scene's touch controller: the one place through which dialogs, checkpoints and the pause panel hide,
// dim or show parts of the touch layer. The last one woken is the Instance; once its scene is gone the
// Instance reads empty instead of pointing at a destroyed object.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class CanvasGroup;
class SceneObject;
}  // namespace engine

class TouchUIController : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> InteractionButton;  ///< shown only where interaction is possible
    engine::Ref<engine::SceneObject> ContinueButton;     ///< resumes the game; shown while paused
    engine::Ref<engine::CanvasGroup> TouchUIParent;      ///< the group holding all touch controls
    bool isInteractionButtonOn = false;

    /// The touch controller of the current scene; nullptr when none woke or its scene is gone.
    static TouchUIController* instance() { return instance_.get(); }

    /// Shows or hides the interaction button. Safe inside physics callbacks (checkpoints call it from their
    /// trigger), like the two below.
    void SetInteractionButton(bool isOn);
    /// Shows the touch controls (opaque, interactable, hit by pointers) or hides them (none of those).
    void SetTouchUIParent(bool isOn);
    /// The pause panel's view: the continue button with isOn, the rest of the controls without it.
    void SetTouchUIParentWithPauseUI(bool isOn);

    void Awake() override;

private:
    static inline engine::Ref<TouchUIController> instance_;
    REFLECT_TYPE(TouchUIController)
};
