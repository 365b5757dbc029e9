#include "game/ui/HintTextController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ControlBindings.h"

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
    // A hint set before this first frame (by another behaviour's Start) is kept, not wiped.
    if (_timeCounter > 0) return;
    if (engine::Text* label = Label()) label->text.clear();
}

void HintTextController::SetHint(const std::string& hint, float showTime) {
    _timeCounter = showTime;
    _hint = hint;
    _device = -1;
    Write();
}

void HintTextController::Write() {
    engine::Text* label = Label();
    engine::InputSystem* input = engine::GetSystem<engine::InputSystem>();
    if (!input) {
        if (label) label->text = _hint;
        return;
    }
    // "{Jump}" in a hint names the controls of the device in hand, and follows a change of device.
    engine::InputDevice device = ControlBindings::PromptDevice(*input);
    if (static_cast<int>(device) == _device) return;
    _device = static_cast<int>(device);
    if (label) label->text = ControlBindings::Fill(*input, _hint, device);
}

void HintTextController::Update() {
    if (_timeCounter > 0) {
        _timeCounter -= engine::Time::deltaTime();
        Write();
        return;
    }
    if (engine::Text* label = Label()) label->text.clear();
}
