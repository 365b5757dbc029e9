/*
 * Turns volume settings in decibels, addressed by parameter name, into the linear gains that
 * sounds are multiplied by. SetFloat stores a clamped value in db_, and Gain converts it on each
 * call, so a change counts from the next time a gain is asked for. The loader and Main both hand
 * out the one shared instance.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

// Both tables are indexed by the Group enum and must keep its order: the index found for a name
// goes straight into db_.
constexpr const char* kGroupNames[] = {"Master", "Music", "Sfx", "Ambient"};
constexpr const char* kParameterNames[] = {"MasterVolume", "MusicVolume", "SfxVolume", "AmbientVolume"};

[[maybe_unused]] const bool registered = [] {
    Assets::SetLoader<AudioMixer>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        if (name == "Main") return AudioMixer::MainShared();
        error = "the only mixer is 'Main'";
        return nullptr;
    });
    return true;
}();

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::MainShared() {
    static const std::shared_ptr<AudioMixer> main = [] {
        auto m = std::make_shared<AudioMixer>();
        m->name = "Main";
        return m;
    }();
    return main;
}

AudioMixer& AudioMixer::Main() { return *MainShared(); }

int AudioMixer::GroupIndex(std::string_view name) {
    for (int i = 0; i < kGroupCount; ++i)
        if (name == kGroupNames[i]) return i;
    return -1;
}

const char* AudioMixer::GroupName(int group) { return group >= 0 && group < kGroupCount ? kGroupNames[group] : ""; }

int AudioMixer::ParameterIndex(std::string_view parameter) {
    for (int i = 0; i < kGroupCount; ++i)
        if (parameter == kParameterNames[i]) return i;
    return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    int i = ParameterIndex(parameter);
    if (i < 0) {
        Log::Warning("AudioMixer: no exposed parameter '" + std::string(parameter) + "'");
        return false;
    }
    // Infinities and NaN become silence, even plus infinity; a finite 35 is stored as 20.
    db_[i] = std::isfinite(dB) ? math::Clamp(dB, kMinDb, kMaxDb) : kMinDb;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    int i = ParameterIndex(parameter);
    if (i < 0) return false;
    dB = db_[i];
    return true;
}

float AudioMixer::DbToLinear(float dB) {
    if (dB <= kMinDb) return 0.f;
    return std::pow(10.f, dB / 20.f);
}

// Gains multiply along the path: Master and Music at -6 dB each give about 0.5 x 0.5 = 0.25. An
// out-of-range group gets Master's gain alone.
float AudioMixer::Gain(int group) const {
    float g = DbToLinear(db_[Master]);
    if (group > Master && group < kGroupCount) g *= DbToLinear(db_[group]);
    return g;
}

}  // namespace engine
