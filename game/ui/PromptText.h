#pragma once
// PromptText: a text that speaks to the device in hand. It shows `keyboard`, `gamepad` or `touch` (an
// empty one falls back to `keyboard`) for the device the player used last, with every {Action} replaced
// by that action's controls (ControlBindings::Fill), and writes it again when the device changes or a
// binding does. For the title's control line, the pause panel's list of controls, a prompt in a level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Text;
}

class PromptText : public engine::Behaviour {
public:
    std::string keyboard;
    std::string gamepad;
    std::string touch;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Write();
    engine::Ref<engine::Text> m_Text;
    int _device = -1;  // the device the text on show was written for
    REFLECT_TYPE(PromptText)
};
