/*
 * Turns a request into a timed sequence: CalculateStart checks that it may run and reads the gate,
 * then SetField locks the gate, waits for its fill animation, sets the field, pauses and unlocks.
 * notReadyForCalculate turns away requests meanwhile, and _changing records that this sequence is
 * the one that set it.
 */
#include "game/magnet/MagnetFieldSwitchController.h"

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "game/circuits/LogicGate.h"
#include "game/magnet/MagnetFieldController.h"

REGISTER_COMPONENT(MagnetFieldSwitchController)
void MagnetFieldSwitchController::Reflect(engine::TypeBuilder<MagnetFieldSwitchController>& t) {
    using S = MagnetFieldSwitchController;
    t.Field("logicGate", &S::logicGate);
    t.Private("magnetFieldController", &S::magnetFieldController);
    t.Field("notReadyForCalculate", &S::notReadyForCalculate);
    t.Private("_changing", &S::_changing);
    t.Operation("CalculateStart", &S::CalculateStart);
}

void MagnetFieldSwitchController::Start() {
    magnetFieldController = GetComponent<MagnetFieldController>();
    if (MagnetFieldController* field = magnetFieldController.get()) field->DisableAll();
    else
        engine::Log::Error("MagnetFieldSwitchController on " + sceneObject().Path() +
                           " has no MagnetFieldController beside it");
}

void MagnetFieldSwitchController::CalculateStart() {
    if (notReadyForCalculate) return;
    LogicGate* gate = logicGate.get();
    if (!gate || !magnetFieldController) {
        if (!_missingLogged) {
            _missingLogged = true;
            engine::Log::Error("MagnetFieldSwitchController on " + sceneObject().Path() +
                               (gate ? " has no field to switch" : " has no logicGate to read"));
        }
        return;
    }
    const std::optional<bool> result = gate->GetResult();
    // No result is different from a false one: it only blinks the gate and leaves the field alone,
    // while false goes on to select polarity 0.
    if (!result) {
        gate->EmptyBlink();
        return;
    }
    StartRoutine(SetField(*result));
}

engine::Routine MagnetFieldSwitchController::SetField(bool result) {
    // The gate is tested again after each wait, because it may be gone by then; CalculateStart has
    // already tested it for the first use.
    engine::Ref<LogicGate> gate = logicGate;
    gate->ChildLockSet(true);
    notReadyForCalculate = true;
    _changing = true;
    co_await gate->PlayFillAnimation();
    if (MagnetFieldController* field = magnetFieldController.get()) field->SetMagnet(result ? 1 : 0);
    if (LogicGate* g = gate.get()) g->BlinkRight();
    // Nothing in this class moves the object back to its earlier layer afterwards.
    sceneObject().SetLayer(engine::Layers::NameToLayer("Default"));
    co_await engine::WaitForSeconds(kSettlePause);
    notReadyForCalculate = false;
    _changing = false;
    if (LogicGate* g = gate.get()) g->ChildLockSet(false);
}

// A change cut short must neither keep the gate's inputs locked nor refuse every later request.
void MagnetFieldSwitchController::OnDisable() {
    // Only a running sequence is undone. If notReadyForCalculate was set from elsewhere, _changing
    // is false and the flag stays as it is.
    if (!_changing) return;
    _changing = false;
    notReadyForCalculate = false;
    if (LogicGate* g = logicGate.get()) g->ChildLockSet(false);
}
