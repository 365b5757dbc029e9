#pragma once
// LogicGate: an inner node of a logic circuit (NOT over its left child; AND, OR, XOR over both). It
// evaluates its subtree left before right, blinks the inputs that hold no bit, fills from the leaves up with
// its loop sound while its subtrees fill side by side, and blinks its whole subtree right or wrong.
#include "game/circuits/DataStorer.h"
#include "game/enemies/EnemyHealth.h"

namespace engine {
class AudioSource;
}

class LogicGate : public DataStorer {
public:
    using OperationType = EnemyHealth::OperationType;

    engine::Ref<DataStorer> LChild;  ///< required by every type
    engine::Ref<DataStorer> RChild;  ///< required by AND, OR and XOR; absent for NOT
    OperationType type = OperationType::AND;

    std::optional<bool> GetResult() override;
    void ChildLockSet(bool value) override;
    engine::Routine PlayFillAnimation() override;
    void BlinkRight() override;
    void BlinkWrong() override;
    void OnDisable() override;

    DataStorer* Child(int i) const override { return (i == 0 ? LChild : RChild).get(); }
    bool HoldsChildSlot(const void* slot) const override { return slot == &LChild || slot == &RChild; }

    /// The operator over two bits (`right` is ignored by NOT).
    static bool Apply(OperationType type, bool left, bool right);

private:
    void StopLoop();
    engine::Ref<engine::AudioSource> _loopSource;  // the fill loop while it sounds
    REFLECT_TYPE(LogicGate)
};
