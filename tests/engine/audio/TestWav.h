#pragma once
// Writes small WAV files into a temporary asset root, so audio tests load real files through the loader.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempAssetRoot.h"

namespace gctest {

/// Writes PCM samples (interleaved; 8-, 16- or 24-bit) as a WAV file.
inline void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int channels, int rate,
                     int bits = 16) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels) * bytesPerSample);
    u16(static_cast<uint16_t>(channels * static_cast<int>(bytesPerSample)));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t s : samples) {
        if (bits == 8) {
            out.put(static_cast<char>(static_cast<uint8_t>((s >> 8) + 128)));
        } else {
            if (bits == 24) out.put(0);
            u16(static_cast<uint16_t>(s));
        }
    }
}

/// A temporary asset root for sound files.
class SoundRoot : public TempAssetRoot {
public:
    /// A mono 16-bit clip "NAME.wav" of `frames` frames at `rate`.
    void Clip(const std::string& name, int frames, int rate = 22050) const {
        std::vector<int16_t> s(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>((i % 50) * 400 - 10000);
        WriteWav(dir() / (name + ".wav"), s, 1, rate);
    }
};

}  // namespace gctest
