/*
 * SetHint stores a hint and its time, and Update counts the time down and clears the label once it
 * has run out. Write puts the text on the label, but with an input system present it does so only
 * when _device differs from the device in use; setting _device to -1 therefore forces a rewrite.
 * FilledFor keeps the last few filled-in texts, and Rebound drops them when the settings change.
 */
#include "game/ui/HintTextController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ControlBindings.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(HintTextController)

void HintTextController::Reflect(engine::TypeBuilder<HintTextController>& t) {
    t.Field("text", &HintTextController::text);
    t.Private("_timeCounter", &HintTextController::_timeCounter);
}

engine::Text* HintTextController::Label() {
    engine::Text* label = text.get();
    if (!label && !_warned) {
        _warned = true;
        engine::Log::Warning("HintTextController: no text to show hints on");
    }
    return label;
}

void HintTextController::Start() {
    // A rebinding changes what "{Jump}" reads as.
    GameSettings::changed.Subscribe(this, &HintTextController::Rebound);
    _listening = true;
    _filled.reserve(kFilledKept);
    // A hint set before this first frame (by another behaviour's Start) is kept, not wiped.
    if (_timeCounter > 0) return;
    if (engine::Text* label = Label()) label->text.clear();
}

void HintTextController::OnDestroy() {
    // Start may never have run, in which case there is no subscription to remove.
    if (_listening) GameSettings::changed.Unsubscribe(this, &HintTextController::Rebound);
}

void HintTextController::Rebound() {
    _filled.clear();  // keeps the room: only the texts are built again
    _nextFilled = 0;
    _device = -1;
}

const std::string& HintTextController::FilledFor(engine::InputSystem& input, int device) {
    for (Filled& f : _filled)
        if (f.device == device && f.hint == _hint) return f.text;
    // The first eight hints each get a new slot; after that slots are reused in the order they
    // were filled, so the ninth replaces slot 0 and the tenth slot 1. A hint shown for two devices
    // takes two slots.
    Filled& slot = _filled.size() < kFilledKept ? _filled.emplace_back() : _filled[_nextFilled++ % kFilledKept];
    slot.hint = _hint;
    slot.text = ControlBindings::Fill(input, _hint, static_cast<engine::InputDevice>(device));
    slot.device = device;
    return slot.text;
}

void HintTextController::SetHint(const std::string& hint, float showTime) {
    _timeCounter = showTime;
    _hint = hint;
    // Without this, a new hint on an unchanged device would not reach the label.
    _device = -1;
    Write();
}

void HintTextController::Write() {
    engine::Text* label = Label();
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!input) {
        // With no input system there are no controls to name, so the hint is shown with its
        // braces.
        if (label) label->text = _hint;
        return;
    }
    // "{Jump}" in a hint names the controls of the device in hand, and follows a change of device.
    engine::InputDevice device = ControlBindings::PromptDevice(*input);
    if (static_cast<int>(device) == _device) return;
    _device = static_cast<int>(device);
    if (label) label->text = FilledFor(*input, _device);
}

void HintTextController::Update() {
    if (_timeCounter > 0) {
        _timeCounter -= engine::Time::deltaTime();
        // Also runs on the frame that uses up the time; the label is cleared on the next one.
        Write();
        return;
    }
    if (engine::Text* label = Label()) label->text.clear();
}
