#pragma once
// SettingsApplier: makes the running game follow GameSettings: the mixer's music, effects and ambience
// volumes (on GameSettings' even curve), fullscreen, the screen-shake switch and the player's bindings.
// The program keeps one for the whole run, made after the engine starts; it applies at once and again on
// every GameSettings::changed. A switch made on the window itself (F11, Alt+Enter) becomes the setting, so
// the options show it and the next run starts the same way.
#include "engine/core/Event.h"

class SettingsApplier {
public:
    SettingsApplier();
    ~SettingsApplier();
    SettingsApplier(const SettingsApplier&) = delete;
    SettingsApplier& operator=(const SettingsApplier&) = delete;

    /// Pushes the current settings into the engine.
    static void Apply();

private:
    int token_ = 0;
    int windowToken_ = 0;
};
