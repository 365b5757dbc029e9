/*
 * Polls the joystick each frame and sends its direction two ways, to the input control and to the
 * hero found at wake. lastInput remembers what was sent, which is how the release is noticed.
 */
#include "game/ui/OnScreenCustomStick.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/FixedJoystick.h"
#include "game/player/PlayerController.h"

REGISTER_COMPONENT(OnScreenCustomStick)

void OnScreenCustomStick::Reflect(engine::TypeBuilder<OnScreenCustomStick>& t) {
    t.Field("joystick", &OnScreenCustomStick::joystick);
    t.Field("m_ControlPath", &OnScreenCustomStick::m_ControlPath);
    t.Private("lastInput", &OnScreenCustomStick::lastInput);
    t.Private("playerController", &OnScreenCustomStick::playerController);
}

void OnScreenCustomStick::Awake() {
    if (!joystick) joystick = GetComponent<engine::FixedJoystick>();
    if (!joystick) engine::Log::Warning(engine::Runtime::Describe(this) + ": no FixedJoystick to read");
    playerController = engine::FindObjectOfType<Player::PlayerController>();
}

void OnScreenCustomStick::Update() {
    engine::FixedJoystick* stick = joystick.get();
    bool held = stick && stick->held();
    // After (0.6, 0) was sent, the first frame without a finger gets past this line, sends zero
    // and stores it; the next frame returns here. A held stick is sent every frame, even when
    // centred.
    if (!held && lastInput == engine::Vec2{}) return;
    engine::Vec2 direction = held ? stick->Direction() : engine::Vec2{};
    SendValueToControl(direction);
    lastInput = direction;
    if (Player::PlayerController* hero = playerController.get()) hero->OnMove(direction);
}
