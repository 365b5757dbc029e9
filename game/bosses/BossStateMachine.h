#pragma once
// A small state machine for boss fights: states with Tick, OnEnter and OnExit, transitions out of a state
// and transitions from any state, each a target and a condition. At most one transition a tick; transitions
// from any state are tested first, in the order they were added, and skip the state already running.
#include <functional>
#include <unordered_map>
#include <vector>

class IBossState {
public:
    virtual ~IBossState() = default;
    virtual void Tick() {}
    virtual void OnEnter() {}
    virtual void OnExit() {}
};

class BossStateMachine {
public:
    using Condition = std::function<bool()>;

    /// Chooses at most one transition, takes it, then ticks the state that runs.
    void Tick();
    /// Leaves the running state and enters `state`; setting the running state again does nothing.
    void SetState(IBossState* state);
    /// A transition tested while `from` runs. States are told apart by identity, not by class.
    void AddTransition(IBossState* from, IBossState* to, Condition condition);
    /// A transition tested in every state, before the state's own.
    void AddAnyTransition(IBossState* to, Condition condition);

    IBossState* current() const { return _currentState; }

private:
    struct Transition {
        IBossState* to;
        Condition condition;
    };
    const Transition* ChooseTransition() const;
    static bool Valid(const IBossState* to, const Condition& condition, const char* what);

    IBossState* _currentState = nullptr;
    std::unordered_map<IBossState*, std::vector<Transition>> _transitions;
    const std::vector<Transition>* _currentTransitions = &kNoTransitions;
    std::vector<Transition> _anyTransitions;
    static inline const std::vector<Transition> kNoTransitions{};
};
