/*
 * Judges a logic tree against a wanted bit and opens a gate when they match. CalculateStart
 * evaluates the root and hands the verdict to the GateJudge routine, which locks the tree, plays
 * the fill, blinks the outcome and, after a pause, opens the gate or allows another try. OnDisable
 * clears up if that routine is interrupted.
 */
#include "game/circuits/GateController.h"

#include <vector>
#include "engine/animation/AnimationController.h"

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/circuits/LogicGate.h"

using namespace engine;

REGISTER_COMPONENT(GateController)
void GateController::Reflect(TypeBuilder<GateController>& t) {
    t.Field("logicGate", &GateController::logicGate);
    t.Field("target", &GateController::target);
    t.Field("opened", &GateController::opened);
    t.Field("animator", &GateController::animator);
    t.Field("blocker", &GateController::blocker);
    t.Private("_finished", &GateController::_finished);
    t.Private("notReadyForCalculate", &GateController::notReadyForCalculate);
    t.Private("_judging", &GateController::_judging);
    t.Operation("CalculateStart", &GateController::CalculateStart);
}

namespace {
constexpr int kOpenTrigger = AnimationController::StringToHash("Open");
}

void GateController::Awake() {
    _defaultLayer = Layers::NameToLayer("Default");
    if (!animator) animator = GetComponent<AnimationController>();
    // A blocker set beforehand is kept; otherwise the first collider that is not a trigger is
    // taken, as triggers do not stop the hero.
    if (!blocker) {
        std::vector<Collider*> colliders;
        sceneObject().GetComponents<Collider>(colliders);
        for (Collider* c : colliders)
            if (!c->isTrigger) {
                blocker = c;
                break;
            }
    }
}

void GateController::CalculateStart() {
    if (_finished || notReadyForCalculate) return;
    LogicGate* root = logicGate.get();
    if (!root) {
        Log::Error(sceneObject().Path() + ": GateController has no logicGate to judge");
        return;
    }
    const std::optional<bool> result = root->GetResult();
    // An unset result is not a wrong one: nothing is locked and the player can try again at once.
    if (!result) {
        root->EmptyBlink();  // the tree has blinked its own empty inputs already
        return;
    }
    // A target of false is met by a Zero result, so correct means matching, not One.
    StartRoutine(GateJudge(*result == target));
}

Routine GateController::GateJudge(bool correct) {
    Ref<LogicGate> root = logicGate;
    root->ChildLockSet(true);
    notReadyForCalculate = true;
    _judging = true;
    co_await root->PlayFillAnimation();
    // The root may have gone during the fill, so the reference is checked again after each wait.
    if (LogicGate* r = root.get()) {
        if (correct) r->BlinkRight();
        else r->BlinkWrong();
    }
    if (correct) sceneObject().SetLayer(_defaultLayer);
    co_await WaitForSeconds(kJudgePause);
    opened = opened || correct;
    // A right answer leaves this set, which bars further judging; a wrong one clears it for the
    // next try.
    notReadyForCalculate = correct;
    if (opened && !_finished) Open();
    _judging = false;
    if (LogicGate* r = root.get()) r->ChildLockSet(false);
}

void GateController::Open() {
    if (AnimationController* a = animator.get()) a->SetTrigger(kOpenTrigger);
    // The way opens by switching the blocking collider off; a layer alone would still stop the hero.
    if (Collider* c = blocker.get()) c->SetEnabled(false);
    _finished = true;
}

// A judgement cut short must not keep the tree locked for good.
void GateController::OnDisable() {
    if (!_judging) return;
    _judging = false;
    // Interrupted before Open() has run, the gate can be judged again; once open, it stays barred.
    notReadyForCalculate = opened && _finished;
    if (LogicGate* r = logicGate.get()) r->ChildLockSet(false);
}
