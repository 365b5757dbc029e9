#pragma once
// SoundEffect: a synth description of one short sound (one or more layers of a Tone with a pitch, an
// envelope and a start delay), rendered to 16-bit mono 44100 Hz.
#include "Tone.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct SoundLayer {
    Tone tone;
    double pitch = 440;     ///< Hz at the start
    double attack = 0.005;  ///< seconds rising to full level
    double sustain = 0.1;   ///< seconds held, starting `punch` above full level and easing to it
    double decay = 0.1;     ///< seconds falling to silence
    double punch = 0;       ///< extra level at the start of the sustain, 0..1
    double delay = 0;       ///< seconds of silence before this layer starts
};

struct SoundEffect {
    /// Loudness of its loudest 50 ms (RMS) per unit of volume: 0.355, 9 dB under the volume, about where a
    /// plain decaying tone of that peak sits.
    static constexpr double kLoudnessPerVolume = 0.355;
    static constexpr double kMaxPeak = 0.95;          ///< no sample louder, whatever the loudness asks
    static constexpr double kFadeInSeconds = 0.002;   ///< ramp from silence at the start
    static constexpr double kFadeOutSeconds = 0.005;  ///< ramp to silence at the end

    double volume = 0.7;  ///< loudness of the finished sound, 0..1 (see kLoudnessPerVolume)
    uint64_t seed = 1;
    std::vector<SoundLayer> layers;

    /// Throws SourceError ("file:line: reason") on a malformed or out-of-range description.
    static SoundEffect Parse(const std::string& file, const std::string& text);
    /// Mono samples in -1..1 at `sampleRate`: without a DC offset, starting and ending at zero, and scaled
    /// so that its loudest 50 ms have an RMS of volume x kLoudnessPerVolume (or its peak is kMaxPeak).
    std::vector<float> Render(int sampleRate) const;
    /// Length in seconds: the end of the last layer.
    double Duration() const;

private:
    static void RemoveOffset(std::vector<double>& mix, int sampleRate);
    static void FadeEdges(std::vector<double>& mix, int sampleRate);
    static double Loudness(const std::vector<double>& mix, int sampleRate);
};

}  // namespace assetgen
