#pragma once
// AudioClip: a sound as 16-bit samples, loaded from a WAV file under the asset roots. The name "sfx/jump"
// reads "sfx/jump.wav" (generated WAVs land in build/assets). Clips load in headless runs too, so lengths
// and plays are real there; but a plain PCM file is only read to its header until its samples are wanted
// (a run that plays nothing decodes nothing), unless DecodeOnLoad is on (an output device is open).
// A plain PCM file longer than kStreamAfterSeconds (the music and ambient loops) is never decoded whole
// while it plays: the output streams it from its file. Its samples are still there for whoever asks.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    /// Length in seconds at pitch 1.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency_) : 0.f;
    }
    /// Sample frames per second of the file.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    int frames() const { return frames_; }
    /// Interleaved samples, decoded on first use (empty, logged, when the file no longer decodes).
    const std::vector<int16_t>& samples() const;
    /// Plays from its file in blocks (long, plain PCM) rather than from memory.
    bool streamed() const { return streamed_; }
    /// The file the samples come from; empty for a clip made in memory or decoded at load.
    const std::string& path() const { return path_; }
    /// Longer clips stream; every sound effect is shorter, every tune longer.
    static constexpr float kStreamAfterSeconds = 5.f;

    /// Decode every clip but the streamed ones as it loads (where loads happen ahead of their use), not on
    /// its first play.
    static void DecodeOnLoad(bool on);

    /// Decodes a WAV file at a full path; empty, with the reason in `error`, when it cannot.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::string& name, std::string& error);
    /// A clip made in memory (tests, tools).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int frequency);

private:
    void Decode() const;
    mutable std::vector<int16_t> samples_;
    mutable std::once_flag decoded_;
    std::string path_;
    bool streamed_ = false;
    int frames_ = 0;
    int channels_ = 1;
    int frequency_ = 0;
};

}  // namespace engine
