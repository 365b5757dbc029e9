/*
 * Shows or hides one object to match the event system's touch mode, listening for changes only
 * between enable and disable.
 */
#include "engine/ui/TouchLayerSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {

REGISTER_COMPONENT(TouchLayerSwitch)

void TouchLayerSwitch::Reflect(TypeBuilder<TouchLayerSwitch>& t) {
    t.Field("layer", &TouchLayerSwitch::layer);
    t.Private("shown", &TouchLayerSwitch::shown_);
}

void TouchLayerSwitch::OnEnable() {
    if (!layer) Log::Warning(Runtime::Describe(this) + ": no layer to show or hide");
    EventSystem* es = GetSystem<EventSystem>();
    if (!es) {
        // With no event system there is no mode to follow, so the layer is shown.
        Apply(true);
        return;
    }
    es->touchModeChanged.Subscribe(this, &TouchLayerSwitch::Apply);
    // Takes over the mode already in force instead of waiting for the next change.
    Apply(es->touchMode());
}

void TouchLayerSwitch::OnDisable() {
    if (EventSystem* es = GetSystem<EventSystem>()) es->touchModeChanged.Unsubscribe(this, &TouchLayerSwitch::Apply);
}

void TouchLayerSwitch::Apply(bool touchMode) {
    shown_ = touchMode;
    if (SceneObject* l = layer.get()) l->SetActive(touchMode);
}

}  // namespace engine
