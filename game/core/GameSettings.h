#pragma once
// GameSettings: what the player chose and how far they got, for the whole process. Behaviours read
// instance() when they wake and listen to `changed`; whoever edits the values calls Commit(), which tells
// the listeners and asks the store (SettingsStore) to write the file. Volumes are slider positions 0..1;
// VolumeToDecibels turns them into the mixer's attenuation on a curve that sounds even.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

struct GameSettings {
    float musicVolume = 0.8f;
    float effectsVolume = 0.9f;
    float ambienceVolume = 0.7f;
    bool fullscreen = false;
    float touchSize = 1.f;
    float touchOpacity = 0.85f;
    bool screenShake = true;
    bool screenFlash = true;
    /// Rebound controls: "Action/Keyboard" or "Action/Gamepad" -> control path ("<Keyboard>/P").
    std::map<std::string, std::string> bindings;
    /// Build index of the furthest level reached; 0: none yet.
    int furthestLevel = 0;

    bool operator==(const GameSettings&) const = default;

    /// The settings of this run (defaults until the store loads a file).
    static GameSettings& instance();
    /// Tells every listener and saves through the store, when one is open.
    static void Commit();
    static inline engine::Event<> changed;

    /// Slider position 0..1 to decibels: 0 is silence (-80), 1 is 0 dB, and equal steps sound like equal
    /// steps (amplitude grows with the square of the position: -12 dB at 0.5 instead of a linear mapping's -40).
    static float VolumeToDecibels(float position);
    /// A slider's or a switch's setting by its name in the file ("musicVolume", "fullscreen"); null when
    /// there is no such setting of that kind.
    float* FloatByName(std::string_view name);
    bool* FlagByName(std::string_view name);
    static float DecibelsToVolume(float decibels);
};
