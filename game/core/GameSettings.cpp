/*
 * One settings object serves the whole process and is edited in place. Commit invokes the
 * listeners before it saves, and the two conversions undo each other between silence and full
 * volume.
 */
#include "game/core/GameSettings.h"

#include <cmath>

#include "game/core/SettingsStore.h"

namespace {
constexpr float kSilence = -80.f;  // the mixer's floor
}  // namespace

GameSettings& GameSettings::instance() {
    static GameSettings settings;
    return settings;
}

void GameSettings::Commit() {
    changed.Invoke();
    SettingsStore::SaveCurrent();
}

// At 0.01 the curve gives 40 * -2 = -80, exactly the floor, so the cut to silence makes no jump.
float GameSettings::VolumeToDecibels(float position) {
    if (!(position > 0.01f)) return kSilence;  // also NaN
    if (position >= 1) return 0;
    return 40.f * std::log10(position);  // 20 log10(position^2)
}

float GameSettings::DecibelsToVolume(float decibels) {
    // A NaN fails this comparison too and gives 0. Inside the range, -40 dB gives 10^-1 = 0.1.
    if (!(decibels > kSilence)) return 0;
    if (decibels >= 0) return 1;
    return std::pow(10.f, decibels / 40.f);
}

// The pointer leads into this object, so a write through it changes the setting without telling
// anyone until Commit.
float* GameSettings::FloatByName(std::string_view name) {
    if (name == "musicVolume") return &musicVolume;
    if (name == "effectsVolume") return &effectsVolume;
    if (name == "ambienceVolume") return &ambienceVolume;
    if (name == "touchSize") return &touchSize;
    if (name == "touchOpacity") return &touchOpacity;
    return nullptr;
}

bool* GameSettings::FlagByName(std::string_view name) {
    if (name == "fullscreen") return &fullscreen;
    if (name == "screenShake") return &screenShake;
    if (name == "screenFlash") return &screenFlash;
    return nullptr;
}
