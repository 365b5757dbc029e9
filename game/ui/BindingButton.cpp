/*
 * Each row is a small state machine: Listen opens the wait, Update polls the input once a frame,
 * PressedPath turns a press into a control path, and Choose ends the wait and hands that path to
 * ControlBindings. A static count of listening rows and the frame in which one last stopped are
 * shared by all rows; AnyBusy reads both, and the count decides when menu navigation is released.
 * A wait ends only through StopListening, which keeps the count right. Refresh redraws the label
 * from the current bindings, also when the settings change.
 */
#include "game/ui/BindingButton.h"

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ControlBindings.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(BindingButton)
void BindingButton::Reflect(engine::TypeBuilder<BindingButton>& t) {
    t.Field("action", &BindingButton::action);
    t.Field("device", &BindingButton::device);
    t.Field("label", &BindingButton::label);
    t.Field("message", &BindingButton::message);
    t.Private("_listening", &BindingButton::_listening);
    t.Operation("Listen", &BindingButton::Listen);
}

namespace {
// The pad's buttons a player may choose (sticks and the d-pad as a whole are for moving).
constexpr std::array<std::string_view, 14> kPadButtons = {
    "buttonSouth",  "buttonEast",     "buttonWest",      "buttonNorth", "leftShoulder", "rightShoulder", "leftTrigger",
    "rightTrigger", "leftStickPress", "rightStickPress", "dpad/up",     "dpad/down",    "dpad/left",     "dpad/right"};

std::string PadPath(std::string_view button) { return "<Gamepad>/" + std::string(button); }

void HoldNavigation(bool held) {
    if (auto* events = engine::GetSystem<engine::EventSystem>()) events->navigationHeld = held;
}
}  // namespace

void BindingButton::OnEnable() {
    _escapeKey = engine::Keyboard::KeyFromName("Escape");
    GameSettings::changed.Subscribe(this, &BindingButton::Refresh);
    Refresh();
}

void BindingButton::OnDisable() {
    GameSettings::changed.Unsubscribe(this, &BindingButton::Refresh);
    // Without this, a row switched off in the middle of a wait would leave listeners_ one too
    // high, so navigation would stay held and AnyBusy would stay true.
    if (_listening) StopListening();
}

void BindingButton::Refresh() {
    // The label holds the prompt during a wait, and a settings change must not write over it.
    if (_listening) return;
    engine::Text* t = label.get();
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!t || !input) return;
    auto paths = ControlBindings::PathsOf(*input, action, device);
    // Only the first path is shown when the action has several on this device; "-" stands for
    // none.
    t->text = paths.empty() ? "-" : ControlBindings::DisplayName(paths.front());
}

void BindingButton::Say(const std::string& text) {
    if (engine::Text* m = message.get()) m->text = text;
}

void BindingButton::Listen() {
    // A second call would count the row twice, while StopListening takes it off once.
    if (_listening) return;
    _listening = true;
    _listenFrame = engine::Time::frameCount();
    ++listeners_;
    HoldNavigation(true);
    if (engine::Text* t = label.get())
        t->text = device == engine::InputDevice::Gamepad ? "press a button" : "press a key";
    Say(device == engine::InputDevice::Gamepad ? "Press the new button; Esc keeps the old one"
                                               : "Press the new key; Esc keeps the old one");
}

std::string BindingButton::PressedPath() {
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!input) return "";
    if (device == engine::InputDevice::Keyboard) {
        const engine::Keyboard& kb = input->keyboard();
        for (int k = 0; k < engine::Keyboard::kKeyCount; ++k) {
            // Keys are tried in index order, so of two pressed in the same frame the lower index
            // wins. Escape is passed over, and so is a key without a name, as no path can be built
            // from it.
            if (k == _escapeKey || !kb.WasPressedThisFrame(k)) continue;
            std::string_view name = engine::Keyboard::NameOf(k);
            if (!name.empty()) return "<Keyboard>/" + std::string(name);
        }
        return "";
    }
    for (std::string_view b : kPadButtons) {
        std::string path = PadPath(b);
        // Triggers can read part-way values: 0.3 does not count as a press, 0.6 does.
        if (input->ReadControl(path).x > 0.5f && !_heldPad.contains(path)) return path;
    }
    return "";
}

void BindingButton::Update() {
    if (!_listening) return;
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!input) return;
    // The press that started listening (a confirm key, a pad button) is not the new control: whatever is
    // down in that frame has to come up before it counts.
    if (engine::Time::frameCount() == _listenFrame) {
        _heldPad.clear();
        for (std::string_view b : kPadButtons)
            if (input->ReadControl(PadPath(b)).x > 0.5f) _heldPad.insert(PadPath(b));
        return;
    }
    if (input->keyboard().WasPressedThisFrame(_escapeKey)) {
        StopListening();
        Say("");
        Refresh();
        return;
    }
    // A button held since the start stays in the set until it reads 0.5 or less; its next press
    // then counts. This has to run before PressedPath, which ignores whatever is in the set.
    for (auto it = _heldPad.begin(); it != _heldPad.end();)
        it = input->ReadControl(*it).x > 0.5f ? std::next(it) : _heldPad.erase(it);
    std::string path = PressedPath();
    if (!path.empty()) Choose(path);
}

bool BindingButton::AnyBusy() { return listeners_ > 0 || stoppedFrame_ == engine::Time::frameCount(); }

void BindingButton::StopListening() {
    if (!_listening) return;
    _listening = false;
    --listeners_;
    // A wait that ends in frame 500 still makes AnyBusy true for the rest of frame 500, and no
    // longer in 501 unless another row listens.
    stoppedFrame_ = engine::Time::frameCount();
    HoldNavigation(listeners_ > 0);
}

void BindingButton::Choose(const std::string& path) {
    // Comes first because Refresh does nothing while the row listens. It has no effect when Choose
    // is called without a wait.
    StopListening();
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!input) return;
    std::string refusal = ControlBindings::Rebind(*input, GameSettings::instance(), action, device, path);
    // An empty refusal means the control was accepted: it clears the message line, and only then
    // are the settings committed.
    Say(refusal);
    if (refusal.empty()) GameSettings::Commit();
    Refresh();
}
