/*
 * Runs one state at a time and moves between states by conditions. Tick takes the first transition
 * whose condition holds, passes its target to SetState, then ticks the current state, so a new
 * state gets OnEnter and its first Tick in the same call. States are raw pointers that are not
 * deleted here, so their owner must keep them alive while the machine uses them.
 */
#include "game/bosses/BossStateMachine.h"

#include <string>

#include "engine/core/Log.h"

bool BossStateMachine::Valid(const IBossState* to, const Condition& condition, const char* what) {
    if (to && condition) return true;
    engine::Log::Error(std::string("BossStateMachine: ") + what + " without a target or a condition is ignored");
    return false;
}

void BossStateMachine::AddTransition(IBossState* from, IBossState* to, Condition condition) {
    if (!from || !Valid(to, condition, "a transition")) return;
    std::vector<Transition>& list = _transitions[from];  // node-based map: the list never moves
    list.push_back({to, std::move(condition)});
    // A state entered before it had any transitions points at kNoTransitions; this makes its first
    // one count from the next test on.
    if (from == _currentState) _currentTransitions = &list;
}

void BossStateMachine::AddAnyTransition(IBossState* to, Condition condition) {
    if (!Valid(to, condition, "an any-state transition")) return;
    _anyTransitions.push_back({to, std::move(condition)});
}

void BossStateMachine::SetState(IBossState* state) {
    if (state == _currentState) return;
    // OnExit runs while current() is still the old state, and OnEnter once it is the new one.
    if (_currentState) _currentState->OnExit();
    _currentState = state;
    auto it = _transitions.find(state);
    // The shared empty list lets ChooseTransition loop without a null check.
    _currentTransitions = it != _transitions.end() ? &it->second : &kNoTransitions;
    if (_currentState) _currentState->OnEnter();
}

const BossStateMachine::Transition* BossStateMachine::ChooseTransition() const {
    for (const Transition& t : _anyTransitions) {
        // Without the identity test, a condition that stays true would be chosen every tick and
        // the state's own transitions would not be tested.
        if (t.to != _currentState && t.condition()) return &t;
    }
    for (const Transition& t : *_currentTransitions) {
        if (t.condition()) return &t;
    }
    return nullptr;
}

void BossStateMachine::Tick() {
    if (const Transition* t = ChooseTransition()) SetState(t->to);
    if (_currentState) _currentState->Tick();
}
