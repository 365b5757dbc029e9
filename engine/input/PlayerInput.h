#pragma once
// PlayerInput: sends the actions of its current action map to the behaviours on its own object, as calls of
// their registered operations On<Action>(InputValue) (OnJump, OnMove, OnAttack_Zero ...):
//  - a button on press and on release (pressed above 0.5), with the action's value;
//  - a vector action (Move) on every change of its value.
// Only enabled behaviours on an active object receive them. Handlers are looked up once, when it is enabled
// (and again when components are added), never by name per frame.
//
// A button already held when this component is enabled or switches maps is not sent until it is pressed
// anew, so the key that opened a dialog does not also confirm its first line; vectors are sent at once.
// Switching to a map without an action that is held sends that action's release. Enabling one makes its map
// the input system's current map, so the system's queries follow the hero's map.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

class InputSystem;
struct OperationInfo;

class PlayerInput : public Behaviour {
public:
    /// The map used from wake on ("Player").
    std::string defaultMap = "Player";

    const std::string& currentActionMap() const { return _currentMap; }
    /// Switches this component's map (and the input system's current map); an unknown name is logged and
    /// ignored. May run inside handlers and physics callbacks; releases it causes are sent after the call.
    void SwitchCurrentActionMap(const std::string& map);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The input system's delivery pass.
    void Deliver(InputSystem& input);

private:
    struct Handler {
        Ref<Component> component;
        void* self = nullptr;
        const OperationInfo* op = nullptr;
    };
    struct Slot {
        std::vector<Handler> handlers;
        bool pressed = false;     // last press state sent
        bool suppressed = false;  // held since enable or a switch: waits for a release
        Vec2 value;               // last value sent
    };
    void Resolve();
    void SuppressHeldButtons();
    void Send(Slot& slot, Vec2 value);

    std::string _currentMap;
    int mapIndex_ = -1;
    InputSystem* input_ = nullptr;
    std::vector<Slot> slots_;  // by action id
    size_t resolvedCount_ = 0;
    const Component* resolvedLast_ = nullptr;
    REFLECT_TYPE(PlayerInput)
};

}  // namespace engine
