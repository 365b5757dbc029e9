#pragma once
// VoiceMix: the mixing core of the audio output, with no device behind it. A voice is 16-bit PCM already
// at the output's rate and channel count, either a clip in memory (with a position and a loop flag) or a
// stream drained from its ring. The main thread sets a voice up while it is inactive (or under the
// device's lock) and changes its gain at any time; the mixer clears `active` when a one-shot runs out or a
// stream is drained.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class PcmRing;

struct MixVoice {
    std::atomic<bool> active{false};
    std::atomic<float> gain{1.f};  ///< 0..1; anything else is clamped
    const int16_t* pcm = nullptr;  ///< interleaved frames in memory, when `stream` is null
    size_t frames = 0;
    size_t position = 0;  ///< next frame of `pcm`
    bool loop = false;
    PcmRing* stream = nullptr;  ///< frames come from here instead; must have the output's channels
};

/// Mixes the active voices into `out` (`frames` frames of `channels` samples, overwritten), summing with
/// saturation, and advances them. Returns the loudest sample written (its magnitude).
int MixVoices(std::span<MixVoice> voices, int16_t* out, size_t frames, int channels);

}  // namespace engine
