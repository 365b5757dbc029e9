#pragma once
// Oscillator: renders a Tone at a pitch into raw samples (before any envelope), deterministically for a
// given seed.
#include "NoiseSource.h"
#include "Tone.h"

#include <cstdint>
#include <vector>

namespace assetgen {

class Oscillator {
public:
    /// `frames` samples of `tone` starting at `frequency` Hz, at `sampleRate`, peak near 1 before filters.
    static std::vector<float> Render(const Tone& tone, double frequency, size_t frames, int sampleRate, uint64_t seed);
};

}  // namespace assetgen
