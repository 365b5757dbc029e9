/*
 * Finds the sample data of a WAV file by walking its RIFF chunks from byte 12, without reading a
 * sample. ReadWavLayout takes the shape from "fmt " and stops at "data", so the format has to come
 * first in the file. frames() and sdlFormat() work only from the fields it filled in.
 */
#include "engine/audio/WavLayout.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

uint32_t Le32(const unsigned char* p) {
    // The top byte is widened to unsigned first: 0x80 or more shifted up by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool ReadAt(SDL_RWops* file, int64_t at, void* to, size_t bytes) {
    return SDL_RWseek(file, at, RW_SEEK_SET) == at && SDL_RWread(file, to, 1, bytes) == bytes;
}

}  // namespace

int WavLayout::frames() const {
    if (blockAlign <= 0) return 0;
    // A partial last frame is dropped: 1003 bytes at 4 per frame give 250. The cap keeps the
    // 64-bit quotient within int.
    return static_cast<int>(std::min<uint64_t>(dataBytes / static_cast<uint64_t>(blockAlign), 0x7fffffff));
}

SDL_AudioFormat WavLayout::sdlFormat() const {
    if (formatTag == 3) return AUDIO_F32LSB;
    switch (bits) {
        case 8: return AUDIO_U8;
        case 16: return AUDIO_S16LSB;
        case 32: return AUDIO_S32LSB;
        default: return 0;
    }
}

bool ReadWavLayout(SDL_RWops* file, WavLayout& out) {
    if (!file) return false;
    const Sint64 size = SDL_RWsize(file);
    unsigned char riff[12];
    if (size < 12 || !ReadAt(file, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    const auto fileSize = static_cast<uint64_t>(size);
    uint64_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        if (!ReadAt(file, static_cast<int64_t>(at), chunk, 8)) return false;
        const uint32_t chunkSize = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char f[16];
            // A longer "fmt " chunk is accepted; only its first 16 bytes matter here, and the step
            // at the loop's end skips the rest.
            if (chunkSize < 16 || !ReadAt(file, static_cast<int64_t>(at + 8), f, 16)) return false;
            const uint16_t tag = Le16(f), channels = Le16(f + 2), bits = Le16(f + 14);
            const uint32_t rate = Le32(f + 4);
            const int blockAlign = Le16(f + 12);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = tag == 3 && bits == 32;
            // Frames must be tightly packed: 16-bit stereo has to say 2 * 2 = 4 bytes. Padded
            // layouts are refused.
            if (!(pcm || floats) || channels == 0 || rate == 0 || rate > 384000 || blockAlign != channels * (bits / 8))
                return false;
            out.formatTag = tag;
            out.channels = channels;
            out.rate = static_cast<int>(rate);
            out.bits = bits;
            out.blockAlign = blockAlign;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            out.dataOffset = static_cast<int64_t>(at + 8);
            // The loop condition guarantees at + 8 <= fileSize, so the subtraction cannot wrap. A
            // chunk size beyond the end of the file is cut to what is there.
            out.dataBytes = std::min<uint64_t>(chunkSize, fileSize - (at + 8));
            return true;
        }
        // Chunks start on even offsets: a size of 5 advances 8 + 5 + 1 = 14 bytes. The sum is
        // 64-bit, so a size near 4 GiB cannot wrap back.
        at += 8 + uint64_t{chunkSize} + (chunkSize & 1);
    }
    return false;
}

}  // namespace engine
