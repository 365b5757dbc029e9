/*
 * Each public strength passes a constant to Fire, which records and logs the call, then tries the
 * controller callback and finally the haptic motor. The motor is opened on first need and kept in
 * shared state until Close.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Strength {
    const char* name;
    float amount;  // 0..1
    Uint32 millis;
};
constexpr Strength kLight{"light", 0.3f, 25};
constexpr Strength kMedium{"medium", 0.6f, 45};
constexpr Strength kHeavy{"heavy", 1.0f, 120};

Haptics::ControllerRumble g_controllerRumble = nullptr;
SDL_Haptic* g_motor = nullptr;
bool g_motorTried = false;

SDL_Haptic* Motor() {
    if (g_motor) return g_motor;
    // Calls made before SDL's haptic subsystem is up return here without using the single attempt.
    if (g_motorTried || !SDL_WasInit(SDL_INIT_HAPTIC)) return nullptr;
    g_motorTried = true;  // one attempt per run: no device now means none later
    if (SDL_NumHaptics() <= 0) return nullptr;
    g_motor = SDL_HapticOpen(0);
    // A device that opens but cannot rumble is closed again, so g_motor is only kept when usable.
    if (g_motor && SDL_HapticRumbleInit(g_motor) != 0) {
        SDL_HapticClose(g_motor);
        g_motor = nullptr;
    }
    return g_motor;
}

void Fire(const Strength& s) {
    Runtime* rt = Runtime::CurrentOrNull();
    // Recording comes before the headless check, so headless runs still capture the call.
    if (rt && rt->recorder().recording) rt->recorder().haptics.emplace_back(s.name);
    if (Log::Wants(LogLevel::Info)) Log::Info(std::string("Haptic ") + s.name);
    if (!rt || rt->options().headless) return;
    if (g_controllerRumble && g_controllerRumble(s.amount, s.millis)) return;
    if (SDL_Haptic* motor = Motor()) SDL_HapticRumblePlay(motor, s.amount, s.millis);
}

}  // namespace

void Haptics::Light() { Fire(kLight); }
void Haptics::Medium() { Fire(kMedium); }
void Haptics::Heavy() { Fire(kHeavy); }

void Haptics::SetControllerRumble(ControllerRumble rumble) { g_controllerRumble = rumble; }

void Haptics::Close() {
    if (g_motor) SDL_HapticClose(g_motor);
    g_motor = nullptr;
    // Clearing the flag lets a later call try to open the motor again.
    g_motorTried = false;
}

}  // namespace engine
