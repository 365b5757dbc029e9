#pragma once
// TouchLayerSwitch: keeps the touch controls (`layer`) active only in touch mode (EventSystem::touchMode: a
// touch screen, --touch, or any finger touch, until a game controller is used). On a desktop the controls
// are neither drawn nor hit, and their behaviours do not run, so an idle stick cannot overwrite what the
// keyboard steers. Put it on an object that stays active (the touch layer's root), not on `layer` itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {

class SceneObject;

class TouchLayerSwitch : public Behaviour {
public:
    Ref<SceneObject> layer;  ///< what shows in touch mode

    /// Shows (true) or hides (false) the layer now; the event system calls it when the mode changes, also
    /// in the middle of routing a first finger, so that finger's press already reaches the controls.
    void Apply(bool touchMode);
    bool shown() const { return shown_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool shown_ = false;
    REFLECT_TYPE(TouchLayerSwitch)
};

}  // namespace engine
