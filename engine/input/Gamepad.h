#pragma once
// Gamepad: game controllers through SDL_GameController. Opens controllers as SDL reports them and turns
// their buttons and axes into "<Gamepad>/..." controls: buttonSouth, buttonEast, buttonWest, buttonNorth,
// start, select, leftShoulder, rightShoulder, leftStickPress, rightStickPress, leftTrigger, rightTrigger
// (0..1), dpad/up, dpad/down, dpad/left, dpad/right, and the vectors dpad, leftStick, rightStick (y up).
// Every connected controller feeds the same controls.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class InputControls;

class Gamepad {
public:
    /// True for the control names listed above (after "<Gamepad>/").
    static bool IsControlName(std::string_view name);
    /// Sticks and the d-pad as a whole give vectors; the rest are buttons.
    static bool IsVectorControl(std::string_view name);
    /// Stick values below this length read as zero; the range above it is stretched back to 0..1.
    static constexpr float kDeadZone = 0.15f;
    static Vec2 ApplyDeadZone(Vec2 raw);

    explicit Gamepad(InputControls& controls);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    /// Applies an SDL controller event; returns true when a control changed. Other events are ignored.
    bool Handle(const SDL_Event& e);
    /// The controller used last, for rumble; nullptr when none is open.
    SDL_GameController* active() const;
    bool connected() const { return !open_.empty(); }

private:
    void UpdateDpad();
    void SetStick(int id, Vec2& raw, int axis, int16_t value);
    struct Open {
        int32_t instance;
        SDL_GameController* controller;
    };
    InputControls& controls_;
    std::vector<Open> open_;
    int32_t lastInstance_ = -1;
    int buttons_[15];
    int dpad_[4];  // up, down, left, right
    int dpadVector_, leftStick_, rightStick_, leftTrigger_, rightTrigger_;
    Vec2 leftRaw_, rightRaw_;
};

}  // namespace engine
