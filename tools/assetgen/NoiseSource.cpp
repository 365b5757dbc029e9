/*
 * Steps a 64-bit state and scrambles it; the top 53 bits become a double from -1 up to, but not
 * including, 1.
 */
#include "NoiseSource.h"

namespace assetgen {

double NoiseSource::Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

}  // namespace assetgen
