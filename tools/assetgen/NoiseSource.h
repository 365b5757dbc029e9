#pragma once
// NoiseSource: the synth's random numbers, from a fixed generator so noise is identical everywhere.
#include <cstdint>

namespace assetgen {

/// A small, fixed pseudo-random generator, so noise is the same on every machine and library.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    /// Uniform in -1..1.
    double Next();

private:
    uint64_t state_;
};

}  // namespace assetgen
