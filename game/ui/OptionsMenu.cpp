/*
 * Runs a screen as two mirrored steps: Open notes the event system's selection before changing it,
 * and Close hands that selection back. Whether a menu is open is read from its panel's own active
 * flag, while a static count and the frame of the last Close are shared by every menu, so AnyOpen
 * can answer without finding one. Update polls for the closing keys while the panel is up and ends
 * in the same Close that other code can call.
 */
#include "game/ui/OptionsMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/BindingButton.h"

REGISTER_COMPONENT(OptionsMenu)
void OptionsMenu::Reflect(engine::TypeBuilder<OptionsMenu>& t) {
    t.Field("panel", &OptionsMenu::panel);
    t.Field("hideWhileOpen", &OptionsMenu::hideWhileOpen);
    t.Field("firstSelected", &OptionsMenu::firstSelected);
    t.Operation("Open", &OptionsMenu::Open);
    t.Operation("Close", &OptionsMenu::Close);
}

void OptionsMenu::Awake() {
    _escapeKey = engine::Keyboard::KeyFromName("Escape");
    // Without an input system the id stays -1, which Update takes as no start action.
    if (engine::InputSystem* input = engine::GetSystem<engine::InputSystem>())
        _startAction = input->ActionId("UIStart");
    if (!panel) engine::Log::Warning(engine::Runtime::Describe(this) + ": no panel");
    else panel->SetActive(false);
}

bool OptionsMenu::isOpen() const { return panel && panel->activeSelf(); }

// With a menu closed in frame 100 and no other open, this is true for the rest of frame 100 and
// false from 101.
bool OptionsMenu::AnyOpen() { return openCount_ > 0 || closedFrame_ == engine::Time::frameCount(); }

void OptionsMenu::CloseAll() {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    if (!rt || openCount_ == 0) return;
    rt->ForEachObject([](engine::SceneObject& obj) {
        if (auto* menu = obj.GetComponent<OptionsMenu>(); menu && menu->isOpen()) menu->Close();
    });
}

void OptionsMenu::Open() {
    if (!panel || isOpen()) return;
    engine::EventSystem* events = engine::GetSystem<engine::EventSystem>();
    // Has to be read before SetSelected below replaces the selection.
    _returnTo = events ? events->selected() : nullptr;
    panel->SetActive(true);
    ++openCount_;
    if (hideWhileOpen) hideWhileOpen->SetActive(false);
    if (events && firstSelected) events->SetSelected(firstSelected.get());
}

void OptionsMenu::Close() {
    // A second Close finds the panel inactive and stops here, so the shared count drops once per
    // Open.
    if (!isOpen()) return;
    panel->SetActive(false);
    --openCount_;
    closedFrame_ = engine::Time::frameCount();
    if (hideWhileOpen) hideWhileOpen->SetActive(true);
    if (engine::EventSystem* events = engine::GetSystem<engine::EventSystem>()) {
        events->navigationHeld = false;
        events->SetSelected(_returnTo ? _returnTo.get() : nullptr);
    }
}

void OptionsMenu::OnDisable() {
    // Leaving the scene with the screen open must not leave the count (and the pause keys) stuck.
    if (isOpen()) {
        --openCount_;
        panel->SetActive(false);
    }
}

void OptionsMenu::Update() {
    if (!isOpen()) return;
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!input) return;
    // A row waiting for a key takes Escape as "keep the old one", not as "back".
    if (BindingButton::AnyBusy()) return;
    bool back = input->keyboard().WasPressedThisFrame(_escapeKey) ||
                (_startAction >= 0 && input->WasPressedThisFrame(_startAction));
    if (back) Close();
}
