#pragma once
// DataStorer: a node of a logic-circuit tree. Input blocks are the leaves and keep the bit they were struck
// with; logic gates combine their children. Nothing evaluates on a hit: a consumer at the root (a gate
// controller, a magnet field switch) asks for the result, locks the tree, runs its fill from the leaves up
// and blinks it right or wrong. Each node shows its state through its own animator's fixed state names and
// plays indexed sounds: 0 empty / failed, 1 fill loop (gates), 2 right, 3 wrong.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
}
class RandomAudioPlayer;

class DataStorer : public engine::Behaviour {
public:
    static constexpr int kEmptySound = 0, kFillSound = 1, kRightSound = 2, kWrongSound = 3;
    /// Seconds a fill waits before it polls its animation, so the new state is the current one.
    static constexpr float kFillSettle = 0.1f;
    /// Longest a node waits for its own animation (seconds of game time): a state that never ends must
    /// not hold the tree's lock for good.
    static constexpr float kMaxAnimationWait = 3.f;

    std::optional<bool> storedData;                     ///< unset, Zero (false) or One (true)
    engine::Ref<engine::AnimationController> animator;  ///< found at wake on the object or its children
    engine::Ref<RandomAudioPlayer> audioPlayer;         ///< optional; absent is silent
    bool isLocked = false;                              ///< blocks ignore hits while a consumer judges

    void Awake() override;

    /// The node's value: a block's bit, a gate's freshly evaluated subtree (unset when an input is empty).
    virtual std::optional<bool> GetResult() = 0;
    /// Locks or unlocks this node and, for a gate, its whole subtree.
    virtual void ChildLockSet(bool value) = 0;
    /// A routine that ends when this node's (and a gate's subtree's) fill animation has played.
    virtual engine::Routine PlayFillAnimation() = 0;
    virtual void BlinkRight();
    virtual void BlinkWrong();
    /// Shows that the node has no bit: "Empty_Blink" and sound 0.
    void EmptyBlink();
    /// True when the current state of animation layer 0 has played through once; a node without an
    /// animator, with a disabled one or one without a graph counts as finished.
    bool AnimationFinished() const;

    /// Child `i` (0 left, 1 right) for walks over the tree; blocks have none.
    virtual DataStorer* Child(int i) const {
        (void)i;
        return nullptr;
    }
    /// True when `slot` is one of this node's child reference fields (the loader's loop check).
    virtual bool HoldsChildSlot(const void* slot) const {
        (void)slot;
        return false;
    }

protected:
    /// Plays a state from its start on the first layer that has it.
    void PlayState(std::string_view state);
    void PlaySound(int index);
    void Blink(bool right);
    /// Plays the fill state of the stored bit, settles and waits (capped) for it to finish.
    engine::Routine FillOwnState();

    REFLECT_TYPE(DataStorer)
};

/// A child reference of a logic gate. Besides finding the node, the loader refuses a reference that closes a
/// loop (a gate that is its own descendant) with the file and line of that reference.
template <> struct engine::Codec<engine::Ref<DataStorer>> {
    static void Read(const YAML::Node& n, engine::Ref<DataStorer>& v, LoadContext& c);
    static void Write(JsonWriter& w, const engine::Ref<DataStorer>& v);
};
