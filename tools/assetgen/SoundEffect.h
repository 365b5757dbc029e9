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
    double volume = 0.7;  ///< peak level of the finished sound, 0..1
    uint64_t seed = 1;
    std::vector<SoundLayer> layers;

    /// Throws SourceError ("file:line: reason") on a malformed or out-of-range description.
    static SoundEffect Parse(const std::string& file, const std::string& text);
    /// Mono samples in -1..1 at `sampleRate`, scaled so that the loudest one is `volume`.
    std::vector<float> Render(int sampleRate) const;
    /// Length in seconds: the end of the last layer.
    double Duration() const;
};

}  // namespace assetgen
