/*
 * Subscribes to the shared button press event and to the event system's selection event while
 * enabled, and plays the matching source's clip on each. The tokens from subscribing are kept
 * because OnDisable needs them to unsubscribe.
 */
#include "game/ui/MenuSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

REGISTER_COMPONENT(MenuSounds)
void MenuSounds::Reflect(engine::TypeBuilder<MenuSounds>& t) {
    t.Field("clickSound", &MenuSounds::clickSound);
    t.Field("moveSound", &MenuSounds::moveSound);
}

void MenuSounds::OnEnable() {
    // The callback holds a bare this, so it must be removed before the component goes away.
    pressToken_ = engine::Button::anyPressed.Subscribe([this] { OnPress(); });
    if (engine::EventSystem* events = engine::GetSystem<engine::EventSystem>())
        moveToken_ = events->selectionMoved.Subscribe([this] { OnMove(); });
}

void MenuSounds::OnDisable() {
    engine::Button::anyPressed.Unsubscribe(pressToken_);
    // Looked up again, not stored, since the event system may be gone by now.
    if (engine::EventSystem* events = engine::GetSystem<engine::EventSystem>())
        events->selectionMoved.Unsubscribe(moveToken_);
    pressToken_ = moveToken_ = 0;
}

void MenuSounds::OnPress() {
    if (engine::AudioSource* p = clickSound.get()) p->PlayOneShot(p->clip);
}

void MenuSounds::OnMove() {
    if (engine::AudioSource* p = moveSound.get()) p->PlayOneShot(p->clip);
}
