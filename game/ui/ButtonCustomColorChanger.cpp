/*
 * Awake finds the image once, and the enable, press and release handlers all go through Tint to
 * set its colour.
 */
#include "game/ui/ButtonCustomColorChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(ButtonCustomColorChanger)

void ButtonCustomColorChanger::Reflect(engine::TypeBuilder<ButtonCustomColorChanger>& t) {
    t.Private("image", &ButtonCustomColorChanger::image);
    t.Field("pressedColor", &ButtonCustomColorChanger::pressedColor);
    t.Field("normalColor", &ButtonCustomColorChanger::normalColor);
}

void ButtonCustomColorChanger::Awake() {
    image = GetComponent<engine::Image>();
    if (!image) engine::Log::Warning(engine::Runtime::Describe(this) + ": no Image to tint");
}

void ButtonCustomColorChanger::Tint(engine::Color c) {
    // With no image this does nothing, so the warning from Awake is the only sign of it.
    if (engine::Image* i = image.get()) i->color = c;
}

// Clears a pressed tint left behind when the button was disabled before its release arrived.
void ButtonCustomColorChanger::OnEnable() { Tint(normalColor); }
void ButtonCustomColorChanger::OnPointerDown(const engine::PointerEvent&) { Tint(pressedColor); }
void ButtonCustomColorChanger::OnPointerUp(const engine::PointerEvent&) { Tint(normalColor); }
