#pragma once
// BindingButton: one row of the options' controls: shows the key (or pad button) an action answers to
// and, when clicked (Listen), takes the next key or pad button pressed as its new one. Escape gives up.
// A control another action already uses is refused with a message on `message`, and the old one stays.
// While it listens, the event system's selection is held, so the keys pressed do not move through the menu.
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/input/InputSystem.h"

namespace engine {
class Text;
}

class BindingButton : public engine::Behaviour {
public:
    std::string action;                                          ///< a button action of play ("Jump")
    engine::InputDevice device = engine::InputDevice::Keyboard;  ///< Keyboard or Gamepad
    engine::Ref<engine::Text> label;                             ///< shows the control, or the prompt while listening
    engine::Ref<engine::Text> message;                           ///< shows why a choice was refused; may be empty

    /// Starts waiting for the new control (the button's click).
    void Listen();
    bool listening() const { return _listening; }
    /// True while any row listens, and in the frame one stopped: the keys of that frame (Escape too)
    /// were its own.
    static bool AnyBusy();
    /// Takes `path` ("<Keyboard>/P") as if it had been pressed: the same checks, message and saving.
    void Choose(const std::string& path);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();
    void StopListening();
    static inline int listeners_ = 0;
    static inline int stoppedFrame_ = -1;
    void Say(const std::string& text);
    std::string PressedPath();

    bool _listening = false;
    int _listenFrame = -1;
    int _escapeKey = -1;
    std::set<std::string> _heldPad;  // pad buttons already down when listening began
    REFLECT_TYPE(BindingButton)
};

REFLECT_ENUM(engine::InputDevice, "None", "Keyboard", "Gamepad", "Touch")
