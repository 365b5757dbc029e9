#pragma once
// GateController: judges a logic tree against a target bit when told to (a switch, a trigger) and opens
// its gate for good on the first right answer. While a judgement runs the tree is locked; a wrong answer
// unlocks it again after its blink so the player can change the inputs and try again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
class Collider;
}  // namespace engine
class LogicGate;

class GateController : public engine::Behaviour {
public:
    /// Seconds between the right or wrong blink and the end of the judgement.
    static constexpr float kJudgePause = 0.5f;

    engine::Ref<LogicGate> logicGate;                   ///< root of the judged tree
    bool target = true;                                 ///< the bit that counts as right (true = One)
    bool opened = false;                                ///< set by the first right answer; never cleared
    engine::Ref<engine::AnimationController> animator;  ///< takes the trigger "Open"
    engine::Ref<engine::Collider> blocker;              ///< switched off when the gate opens; default: own collider
    bool _finished = false;
    bool notReadyForCalculate = false;

    void Awake() override;
    void OnDisable() override;
    /// Judges the tree now; ignored while a judgement runs or after the gate opened.
    void CalculateStart();

private:
    engine::Routine GateJudge(bool correct);
    void Open();
    int _defaultLayer = 0;
    bool _judging = false;
    REFLECT_TYPE(GateController)
};
