#pragma once
// Haptics: short vibrations of three strengths. Windowed runs rumble the game controller used last, or else
// the device's own haptic motor (a phone's vibrator) through SDL haptic; headless runs touch no device.
// Every call is recorded in the running runtime's Recorder ("light", "medium", "heavy") and logged as "Haptic
// <strength>". Safe anywhere on the main thread, physics callbacks included.

namespace engine {

class Haptics {
public:
    /// A tap: an attack charge completes.
    static void Light();
    /// A knock: an attack hit box switches on.
    static void Medium();
    /// A blow: the hero dies.
    static void Heavy();
    /// Lets go of the haptic device opened for the motor (SDL shutting down).
    static void Close();

    /// Rumbles the game controller in use; false when there is none, and the device's motor takes over.
    /// The input layer installs it: controllers are input's, and platform sits below input.
    using ControllerRumble = bool (*)(float amount, unsigned millis);
    static void SetControllerRumble(ControllerRumble rumble);
};

}  // namespace engine
