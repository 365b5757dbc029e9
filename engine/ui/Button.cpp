/*
 * Sends clicks and submits through Press, which tells global listeners first, then code, then the
 * scene's wiring.
 */
#include "engine/ui/Button.h"

namespace engine {

REGISTER_COMPONENT(Button)

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
    t.Operation("Press", &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    anyPressed.Invoke();
    clicked.Invoke();
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace engine
