/*
 * Turns the action states of one map into calls on the components of the same scene object. Awake
 * picks the map, OnEnable finds the handlers and registers with the input system, and Deliver
 * compares each action's state with what its slot last sent and calls the handlers only on a
 * difference. Slots are indexed by action id, so they stay valid across map switches. Buttons
 * already down when a map becomes active are held back until released, so a switch doesn't fire
 * them.
 */
#include "engine/input/PlayerInput.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"

namespace engine {

REGISTER_COMPONENT(PlayerInput)

void PlayerInput::Reflect(TypeBuilder<PlayerInput>& t) {
    t.Field("defaultMap", &PlayerInput::defaultMap);
    t.Private("_currentMap", &PlayerInput::_currentMap);
    t.Operation("SwitchCurrentActionMap", &PlayerInput::SwitchCurrentActionMap);
}

void PlayerInput::Awake() {
    input_ = GetSystem<InputSystem>();
    if (!input_) {
        Log::Error("PlayerInput on " + sceneObject().Path() + ": no input system is running");
        return;
    }
    slots_.resize(input_->actionCount());
    mapIndex_ = input_->MapIndex(defaultMap);
    if (mapIndex_ < 0) {
        Log::Warning("PlayerInput on " + sceneObject().Path() + ": no action map '" + defaultMap +
                     "'; using the first map");
        // Falls back to index 0, so the MapName call below gets a valid index even when defaultMap
        // is misspelled.
        mapIndex_ = 0;
    }
    _currentMap = input_->MapName(mapIndex_);
}

void PlayerInput::OnEnable() {
    if (!input_) return;
    Resolve();
    input_->SwitchCurrentActionMap(_currentMap);
    // Must follow the map switch and come before Register, so that a button already held is marked
    // before any delivery can take it for a new press.
    SuppressHeldButtons();
    input_->Register(this);
}

void PlayerInput::OnDisable() {
    if (!input_) return;
    input_->Unregister(this);
    // Handlers reset their own state when disabled; start from nothing held when enabled again.
    for (auto& s : slots_) {
        s.pressed = s.suppressed = false;
        s.value = {};
    }
}

// An unknown name leaves the current map in place. The marking comes before Evaluate, which may
// deliver at once.
void PlayerInput::SwitchCurrentActionMap(const std::string& map) {
    if (!input_) return;
    int i = input_->MapIndex(map);
    if (i < 0) {
        Log::Warning("PlayerInput on " + sceneObject().Path() + ": no action map '" + map + "'");
        return;
    }
    mapIndex_ = i;
    _currentMap = input_->MapName(i);
    input_->SwitchCurrentActionMap(_currentMap);
    SuppressHeldButtons();
    if (isActiveAndEnabled()) input_->Evaluate();
}

void PlayerInput::SuppressHeldButtons() {
    for (int a = 0; a < static_cast<int>(slots_.size()); ++a) {
        if (input_->TypeOf(a) != ActionType::Button) continue;
        const auto* st = input_->State(mapIndex_, a);
        // A button whose press was already delivered is not suppressed, because its handlers still
        // need the release, and a suppressed slot would swallow it.
        if (st && st->pressed && !slots_[a].pressed) slots_[a].suppressed = true;
    }
}

// Rebuilds the handler lists: action "Jump" goes to each component with an operation "OnJump" that
// takes an input argument. The component count and the last component are remembered so that
// Deliver can tell cheaply when to do this again.
void PlayerInput::Resolve() {
    const auto& comps = sceneObject().components();
    resolvedCount_ = comps.size();
    resolvedLast_ = comps.empty() ? nullptr : comps.back().get();
    for (int a = 0; a < static_cast<int>(slots_.size()); ++a) {
        auto& handlers = slots_[a].handlers;
        handlers.clear();
        std::string opName = "On" + input_->ActionName(a);
        for (auto& c : comps) {
            if (c->IsDestroying()) continue;
            const TypeInfo* t = Reflection::Of(c.get());
            if (!t) continue;
            const OperationInfo* op = Reflection::FindOperationDeep(*t, opName);
            if (!op || op->arg != ArgKind::Input) continue;
            handlers.push_back({Ref<Component>(c.get()), t->fromComponent(c.get()), op});
        }
    }
}

void PlayerInput::Deliver(InputSystem& input) {
    if (!isActiveAndEnabled()) return;
    const auto& comps = sceneObject().components();
    if (comps.size() != resolvedCount_ || (comps.empty() ? nullptr : comps.back().get()) != resolvedLast_) Resolve();
    for (int a = 0; a < static_cast<int>(slots_.size()); ++a) {
        Slot& s = slots_[a];
        const auto* st = input.State(mapIndex_, a);
        // An action the current map lacks reads as zero and released, so switching to such a map
        // delivers the release of a button that was held.
        Vec2 value = st ? st->value : Vec2{};
        bool pressed = st && st->pressed;
        if (input.TypeOf(a) == ActionType::Button) {
            if (s.suppressed) {
                // The release only lifts the suppression and isn't delivered; the next press is
                // the first one the handlers see.
                if (!pressed) s.suppressed = false;
                continue;
            }
            if (pressed == s.pressed) continue;
            s.pressed = pressed;
        } else {
            if (value == s.value) continue;
            s.pressed = pressed;
        }
        // Stored before Send, so if a handler disables this object, the reset in OnDisable isn't
        // overwritten afterwards.
        s.value = value;
        Send(s, value);
        if (!isActiveAndEnabled()) return;  // a handler switched this object off
    }
}

// Each component is checked again just before its call, since an earlier handler may have
// destroyed or disabled it. Exceptions are caught per handler, so one that throws doesn't keep the
// rest from running.
void PlayerInput::Send(Slot& slot, Vec2 value) {
    Value arg(value);
    for (size_t i = 0; i < slot.handlers.size(); ++i) {
        Handler& h = slot.handlers[i];
        Component* c = h.component.get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        // The guard's message is built only when something went wrong.
        try {
            h.op->call(h.self, arg);
        } catch (const std::exception& e) {
            Log::Error(Runtime::Describe(c) + "." + h.op->name + ": " + e.what());
        } catch (...) {
            Log::Error(Runtime::Describe(c) + "." + h.op->name + ": unknown exception");
        }
    }
}

}  // namespace engine
