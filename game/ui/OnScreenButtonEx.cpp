/*
 * Tells two kinds of finger apart by pointer id. A direct press records its id in lastClickId, and
 * enter and exit events with that id are ignored; those of other pointers are passed on as a press
 * or release to the on-screen button and the colour changer.
 */
#include "game/ui/OnScreenButtonEx.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/OnScreenButton.h"
#include "game/ui/ButtonCustomColorChanger.h"

REGISTER_COMPONENT(OnScreenButtonEx)

void OnScreenButtonEx::Reflect(engine::TypeBuilder<OnScreenButtonEx>& t) {
    t.Field("onScreenButton", &OnScreenButtonEx::onScreenButton);
    t.Field("buttonCustomColorChanger", &OnScreenButtonEx::buttonCustomColorChanger);
    t.Private("lastClickId", &OnScreenButtonEx::lastClickId);
}

void OnScreenButtonEx::Awake() {
    if (!onScreenButton) onScreenButton = GetComponent<engine::OnScreenButton>();
    if (!buttonCustomColorChanger) buttonCustomColorChanger = GetComponent<ButtonCustomColorChanger>();
    if (!onScreenButton) engine::Log::Warning(engine::Runtime::Describe(this) + ": no OnScreenButton to press");
}

void OnScreenButtonEx::OnPointerDown(const engine::PointerEvent& e) { lastClickId = e.pointerId; }

// Forgets the finger, so the same id can later press the button by sliding onto it.
void OnScreenButtonEx::OnPointerUp(const engine::PointerEvent&) { lastClickId = -1; }

void OnScreenButtonEx::OnPointerEnter(const engine::PointerEvent& e) {
    // If finger 3 pressed the button directly, its sliding off and back on changes nothing here,
    // while finger 5 sliding on presses it and sliding off releases it.
    if (e.pointerId == lastClickId) return;
    if (engine::OnScreenButton* b = onScreenButton.get()) b->OnPointerDown(e);
    if (ButtonCustomColorChanger* c = buttonCustomColorChanger.get()) c->OnPointerDown(e);
}

void OnScreenButtonEx::OnPointerExit(const engine::PointerEvent& e) {
    if (e.pointerId == lastClickId) return;
    if (engine::OnScreenButton* b = onScreenButton.get()) b->OnPointerUp(e);
    if (ButtonCustomColorChanger* c = buttonCustomColorChanger.get()) c->OnPointerUp(e);
}
