/*
 * Connects the settings to the engine in both directions. A settings change runs Apply, which
 * pushes the values out; a change on the window is written into the settings and committed, which
 * runs Apply again. Comparisons on both sides stop the two from answering each other forever.
 */
#include "game/core/SettingsApplier.h"

#include "engine/audio/AudioMixer.h"
#include "engine/camera/CameraNoise.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "game/core/ControlBindings.h"
#include "game/core/GameSettings.h"

SettingsApplier::SettingsApplier() {
    token_ = GameSettings::changed.Subscribe([] { Apply(); });
    windowToken_ = engine::Window::fullscreenChanged.Subscribe([](bool on) {
        GameSettings& s = GameSettings::instance();
        // A switch that came from Apply arrives with the setting already equal and ends here,
        // without a second save.
        if (s.fullscreen == on) return;
        s.fullscreen = on;
        GameSettings::Commit();
    });
    Apply();
}

SettingsApplier::~SettingsApplier() {
    // The tokens are kept for this: both subscriptions end with the object.
    GameSettings::changed.Unsubscribe(token_);
    engine::Window::fullscreenChanged.Unsubscribe(windowToken_);
}

void SettingsApplier::Apply() {
    const GameSettings& s = GameSettings::instance();
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    mixer.SetFloat("MusicVolume", GameSettings::VolumeToDecibels(s.musicVolume));
    mixer.SetFloat("SfxVolume", GameSettings::VolumeToDecibels(s.effectsVolume));
    mixer.SetFloat("AmbientVolume", GameSettings::VolumeToDecibels(s.ambienceVolume));
    engine::CameraNoise::playerScale = s.screenShake ? 1.f : 0.f;
    // Only a change of the setting switches the window (F11 changes the setting with it).
    static int appliedFullscreen = -1;
    // Starting at -1, which matches neither 0 nor 1, lets the first call with a window through.
    // Without a window nothing is recorded, so a later call still applies the setting.
    if (engine::Window* w = engine::Window::Main(); w && appliedFullscreen != int(s.fullscreen)) {
        appliedFullscreen = s.fullscreen;
        if (w->fullscreen() != s.fullscreen) w->SetFullscreen(s.fullscreen);
    }
    if (engine::InputSystem* input = engine::GetSystem<engine::InputSystem>()) ControlBindings::Apply(*input, s);
}
