/*
 * Keeps a label in step with the input device and the bindings. Settings changes arrive through a
 * subscription held while the component is enabled; device changes are found by comparing each
 * frame. Both paths lead to Write, which rebuilds the whole string and notes the device it was
 * built for.
 */
#include "game/ui/PromptText.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ControlBindings.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(PromptText)
void PromptText::Reflect(engine::TypeBuilder<PromptText>& t) {
    t.Field("keyboard", &PromptText::keyboard);
    t.Field("gamepad", &PromptText::gamepad);
    t.Field("touch", &PromptText::touch);
}

void PromptText::Awake() {
    m_Text = sceneObject().GetComponent<engine::Text>();
    if (!m_Text) engine::Log::Warning(engine::Runtime::Describe(this) + ": no Text beside it");
}

void PromptText::OnEnable() {
    GameSettings::changed.Subscribe(this, &PromptText::Write);
    // Writes at once, since a binding may have changed while this was disabled and not subscribed.
    Write();
}

void PromptText::OnDisable() { GameSettings::changed.Unsubscribe(this, &PromptText::Write); }

void PromptText::Update() {
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (input && static_cast<int>(ControlBindings::PromptDevice(*input)) != _device) Write();
}

void PromptText::Write() {
    engine::Text* text = m_Text.get();
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    // Leaves before _device is stored, so Update does not take the text as written for this
    // device.
    if (!text || !input) return;
    engine::InputDevice device = ControlBindings::PromptDevice(*input);
    _device = static_cast<int>(device);
    const std::string& chosen = device == engine::InputDevice::Gamepad ? gamepad
                                : device == engine::InputDevice::Touch ? touch
                                                                       : keyboard;
    text->text = ControlBindings::Fill(*input, chosen.empty() ? keyboard : chosen, device);
}
