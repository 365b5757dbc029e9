#pragma once
// The movement stick of the touch layer: every frame a finger holds it, it sends the fixed joystick's
// direction to its input control and straight to the hero's OnMove; when the finger lifts it sends one
// zero. A resting stick sends nothing, so it never talks over the keyboard or a pad.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/ui/OnScreenControl.h"

namespace engine {
class FixedJoystick;
}
namespace Player {
class PlayerController;
}

class OnScreenCustomStick : public engine::OnScreenControl {
public:
    engine::Ref<engine::FixedJoystick> joystick;  ///< the stick it reads; the one on its own object when not set
    engine::Vec2 lastInput;                       ///< the last direction sent
    engine::Ref<Player::PlayerController> playerController;  ///< found at wake; may be empty
    std::string m_ControlPath;                               ///< "<Touch>/stick"

    const std::string& controlPath() const override { return m_ControlPath; }

    void Awake() override;
    void Update() override;

    REFLECT_TYPE(OnScreenCustomStick)
};
