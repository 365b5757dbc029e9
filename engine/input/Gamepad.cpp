/*
 * Turns SDL controller events into control values in the shared InputControls table. The
 * constructor registers the control names once and keeps their ids, and Handle then writes through
 * those ids without looking up a path. Handle also opens and closes pads as they come and go, and
 * notes which pad sent the latest button or axis event so that active can find it. Sticks and the
 * d-pad are built from several events, so their vectors are recomputed from stored parts each time
 * one part moves. Handle's result tells the caller whether the actions need evaluating again.
 */
#include "engine/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputControls.h"

namespace engine {
namespace {

// Names of SDL_CONTROLLER_BUTTON_A .. SDL_CONTROLLER_BUTTON_DPAD_RIGHT, in SDL's order.
constexpr const char* kButtonNames[] = {
    "buttonSouth",   "buttonEast", "buttonWest",     "buttonNorth",     "select",
    "guide",         "start",      "leftStickPress", "rightStickPress", "leftShoulder",
    "rightShoulder", "dpad/up",    "dpad/down",      "dpad/left",       "dpad/right",
};
constexpr const char* kOtherNames[] = {"leftTrigger", "rightTrigger"};
constexpr const char* kVectorNames[] = {"dpad", "leftStick", "rightStick"};

int Control(InputControls& c, const char* name) { return c.Add(std::string("<Gamepad>/") + name); }

// The negative end of a 16-bit axis reaches -32768, which divided by 32767 falls just below -1,
// hence the clamp.
float AxisValue(int16_t v) { return std::max(-1.f, static_cast<float>(v) / 32767.f); }

}  // namespace

bool Gamepad::IsControlName(std::string_view name) {
    for (auto* n : kButtonNames)
        if (name == n) return true;
    for (auto* n : kOtherNames)
        if (name == n) return true;
    return IsVectorControl(name);
}

bool Gamepad::IsVectorControl(std::string_view name) {
    for (auto* n : kVectorNames)
        if (name == n) return true;
    return false;
}

// Works on the length of the vector, so the direction is kept. A raw (0.575, 0) gives (0.575 -
// 0.15) / 0.85 = 0.5 and so (0.5, 0). A corner such as (1, 1) is cut back to length 1, and a zero
// vector returns before the division by len.
Vec2 Gamepad::ApplyDeadZone(Vec2 raw) {
    float len = raw.Length();
    if (len <= kDeadZone) return {};
    float stretched = std::min(1.f, (len - kDeadZone) / (1.f - kDeadZone));
    return raw * (stretched / len);
}

Gamepad::Gamepad(InputControls& controls) : controls_(controls) {
    // Handle indexes buttons_ with SDL's button code, so kButtonNames has to stay in SDL's order.
    for (int i = 0; i < 15; ++i) buttons_[i] = Control(controls, kButtonNames[i]);
    // Relies on SDL numbering the d-pad buttons in a row as up, down, left, right.
    for (int i = 0; i < 4; ++i) dpad_[i] = buttons_[SDL_CONTROLLER_BUTTON_DPAD_UP + i];
    leftTrigger_ = Control(controls, "leftTrigger");
    rightTrigger_ = Control(controls, "rightTrigger");
    dpadVector_ = Control(controls, "dpad");
    leftStick_ = Control(controls, "leftStick");
    rightStick_ = Control(controls, "rightStick");
}

Gamepad::~Gamepad() {
    for (auto& o : open_) SDL_GameControllerClose(o.controller);
}

SDL_GameController* Gamepad::active() const {
    // Falls back to the pad opened last when no pad has sent input yet, or when the one that did
    // has been closed.
    for (auto& o : open_)
        if (o.instance == lastInstance_) return o.controller;
    return open_.empty() ? nullptr : open_.back().controller;
}

void Gamepad::UpdateDpad() {
    // Opposite directions cancel. Up and right together make (1, 1), which is shortened to about
    // (0.71, 0.71) so diagonals are no stronger than straight presses.
    Vec2 v{controls_.Get(dpad_[3]).x - controls_.Get(dpad_[2]).x,
           controls_.Get(dpad_[0]).x - controls_.Get(dpad_[1]).x};
    controls_.Set(dpadVector_, v.Normalized() * std::min(1.f, v.Length()));
}

// An SDL event carries one axis, but the dead zone needs both, so raw keeps the other axis's last
// value before any dead zone is applied.
void Gamepad::SetStick(int id, Vec2& raw, int axis, int16_t value) {
    // SDL's y axes point down; ours point up.
    if (axis == 0) raw.x = AxisValue(value);
    else raw.y = -AxisValue(value);
    controls_.Set(id, ApplyDeadZone(raw));
}

bool Gamepad::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning(std::string("Gamepad could not be opened: ") + SDL_GetError());
                return false;
            }
            // The added event's which is a device index, while later events carry the instance id,
            // so the instance id is what gets stored.
            int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            bool known = std::any_of(open_.begin(), open_.end(), [id](const Open& o) { return o.instance == id; });
            if (known) SDL_GameControllerClose(c);  // SDL counts opens; keep one
            else {
                open_.push_back({id, c});
                Log::Info(std::string("Gamepad connected: ") +
                          (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
            }
            return false;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it =
                std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.instance == e.cdevice.which; });
            if (it == open_.end()) return false;
            SDL_GameControllerClose(it->controller);
            open_.erase(it);
            if (!open_.empty()) return false;
            // The last pad went away: nothing it held stays held.
            controls_.ResetDevice("<Gamepad>/");
            // Without this, the first single-axis event from the next pad would be combined with
            // the old pad's other axis.
            leftRaw_ = rightRaw_ = {};
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            lastInstance_ = e.cbutton.which;
            int b = e.cbutton.button;
            if (b < 0 || b >= 15) return false;
            bool changed = controls_.Set(buttons_[b], {e.type == SDL_CONTROLLERBUTTONDOWN ? 1.f : 0.f, 0});
            // The vector follows from the four buttons, so the button's own change already answers
            // for it in the result.
            if (b >= SDL_CONTROLLER_BUTTON_DPAD_UP) UpdateDpad();
            return changed;
        }
        case SDL_CONTROLLERAXISMOTION: {
            lastInstance_ = e.caxis.which;
            // SetStick returns nothing, so the values are compared instead. Movement inside the
            // dead zone leaves them equal and costs the caller no evaluation.
            Vec2 before = controls_.Get(leftStick_), beforeR = controls_.Get(rightStick_);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: SetStick(leftStick_, leftRaw_, 0, e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_LEFTY: SetStick(leftStick_, leftRaw_, 1, e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: SetStick(rightStick_, rightRaw_, 0, e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: SetStick(rightStick_, rightRaw_, 1, e.caxis.value); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    return controls_.Set(leftTrigger_, {std::max(0.f, AxisValue(e.caxis.value)), 0});
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    return controls_.Set(rightTrigger_, {std::max(0.f, AxisValue(e.caxis.value)), 0});
                default: return false;
            }
            return !(controls_.Get(leftStick_) == before) || !(controls_.Get(rightStick_) == beforeR);
        }
        default: return false;
    }
}

}  // namespace engine
