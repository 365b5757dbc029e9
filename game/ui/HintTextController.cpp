#include "game/ui/HintTextController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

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
    if (engine::Text* label = Label()) label->text = hint;
}

void HintTextController::Update() {
    if (_timeCounter > 0) {
        _timeCounter -= engine::Time::deltaTime;
        return;
    }
    if (engine::Text* label = Label()) label->text.clear();
}
