#pragma once
// Wav: 16-bit PCM WAV files in memory. Samples are floats in -1..1, interleaved by channel.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    size_t frames = 0;  ///< samples per channel
    std::vector<int16_t> samples;
};

class Wav {
public:
    static constexpr int kSampleRate = 44100;
    /// Clamps each sample to -1..1 and writes a canonical 44-byte-header WAV.
    static std::vector<uint8_t> Encode(const std::vector<float>& interleaved, int channels, int sampleRate);
    /// Reads a PCM WAV back; false with `error` set when the header is not one this tool writes.
    static bool Decode(const std::vector<uint8_t>& bytes, WavInfo& info, std::string& error);
};

}  // namespace assetgen
