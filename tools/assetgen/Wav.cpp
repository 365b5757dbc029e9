/*
 * Converts between float samples and the bytes of a 16-bit PCM WAV, with no file access. Encode
 * builds a fixed 44-byte header from small little-endian writers and appends the samples; Decode
 * checks the outer tags, then walks the chunks until it has read a format and the data after it.
 * Multi-byte values are put together by shifts, so the result doesn't depend on the host's byte
 * order.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Byte by byte: g++ 12 at -O3 takes a list insert into a reserved vector for an overflow.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// The top byte is widened before the shift because 128 << 24 does not fit a signed int.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

std::vector<uint8_t> Wav::Encode(const std::vector<float>& interleaved, int channels, int sampleRate) {
    const uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field: 44 - 8 = 36, plus the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(sampleRate));
    Put32(out, uint32_t(sampleRate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : interleaved) {
        // NaN passes through clamp unchanged, so non-finite samples become silence first.
        const float clamped = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
        // Full scale maps to -32767..32767 and 0.5 to 16384; -32768 is never written.
        Put16(out, uint16_t(int16_t(std::lround(clamped * 32767.0f))));
    }
    return out;
}

bool Wav::Decode(const std::vector<uint8_t>& bytes, WavInfo& info, std::string& error) {
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    size_t offset = 12;
    bool haveFormat = false;
    while (offset + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + offset;
        const uint32_t size = Get32(chunk + 4);
        if (offset + 8 + size > bytes.size()) {
            error = "chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Get16(chunk + 8) != 1) {
                error = "not PCM";
                return false;
            }
            info.channels = Get16(chunk + 10);
            info.sampleRate = int(Get32(chunk + 12));
            info.bitsPerSample = Get16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The channel count is a divisor below, so the format must be known here.
            if (!haveFormat || info.bitsPerSample != 16 || info.channels <= 0) {
                error = "data before a 16-bit format chunk";
                return false;
            }
            info.samples.resize(size / 2);
            for (size_t i = 0; i < info.samples.size(); ++i) info.samples[i] = int16_t(Get16(chunk + 8 + 2 * i));
            info.frames = info.samples.size() / size_t(info.channels);
            return true;
        }
        // Chunks are padded to even length and size doesn't count the pad byte: 5 data bytes
        // advance the offset by 8 + 5 + 1 = 14.
        offset += 8 + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

}  // namespace assetgen
