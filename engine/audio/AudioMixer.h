#pragma once
// AudioMixer: the game's one mixer. Groups Master, Music, Sfx and Ambient (the last three feed Master), each
// with an exposed volume parameter in decibels: "MasterVolume", "MusicVolume", "SfxVolume", "AmbientVolume".
// 0 dB is full volume, -80 dB silence; values are clamped to [-80, 20]. Data names the mixer "Main".
// A run starts with every parameter at 0 dB; values are not saved.
#include <array>
#include <memory>
#include <string_view>

#include "engine/data/Asset.h"

namespace engine {

class AudioMixer : public Asset {
public:
    enum Group { Master = 0, Music, Sfx, Ambient, kGroupCount };
    static constexpr float kMinDb = -80.f;
    static constexpr float kMaxDb = 20.f;

    /// The mixer every audio source plays through.
    static AudioMixer& Main();
    static std::shared_ptr<AudioMixer> MainShared();
    /// Group by name ("Master", "Music", "Sfx", "Ambient"); -1 when unknown.
    static int GroupIndex(std::string_view name);
    static const char* GroupName(int group);

    /// Sets an exposed parameter in decibels; false (logged) for an unknown name. Safe in physics callbacks.
    bool SetFloat(std::string_view parameter, float dB);
    /// Reads an exposed parameter in decibels; false when there is no such parameter.
    bool GetFloat(std::string_view parameter, float& dB) const;
    /// Linear gain of a group, Master included (0 at -80 dB, 1 at 0 dB).
    float Gain(int group) const;
    /// Every parameter back to 0 dB (a new run).
    void Reset() { db_.fill(0.f); }

    static float DbToLinear(float dB);

private:
    static int ParameterIndex(std::string_view parameter);
    std::array<float, kGroupCount> db_{};
};

}  // namespace engine
