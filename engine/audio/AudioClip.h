#pragma once
// AudioClip: a sound as 16-bit samples, loaded from a WAV file under the asset roots. The name "sfx/jump"
// reads "sfx/jump.wav" (generated WAVs land in build/assets). Clips load in headless runs too, so lengths
// and plays are real there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    /// Length in seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency_) : 0.f; }
    /// Sample frames per second of the file.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    int frames() const { return channels_ > 0 ? static_cast<int>(samples_.size()) / channels_ : 0; }
    /// Interleaved samples.
    const std::vector<int16_t>& samples() const { return samples_; }

    /// Decodes a WAV file at a full path; empty, with the reason in `error`, when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name, std::string& error);
    /// A clip made in memory (tests, tools).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency);

private:
    std::vector<int16_t> samples_;
    int channels_ = 1;
    int frequency_ = 0;
};

}  // namespace engine
