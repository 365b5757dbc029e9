#pragma once
// WavLayout: where the samples of an uncompressed WAV file are and what shape they have, read from its
// chunks alone. Clips use it to learn a file's length without decoding it; streams to find the data to read.
#include <SDL.h>

#include <cstdint>

namespace engine {

struct WavLayout {
    int formatTag = 0;  // 1 integer PCM, 3 float
    int channels = 0;   // as stored (clips keep at most two)
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;      // bytes per frame
    int64_t dataOffset = 0;  // from the start of the file
    uint64_t dataBytes = 0;  // cut to what the file holds
    int frames() const;
    /// The SDL format of one stored sample; 24-bit samples have none (0).
    SDL_AudioFormat sdlFormat() const;
};

/// Reads the layout from `file`'s start; false for anything but 8/16/24/32-bit integer PCM or 32-bit float
/// (those are left to SDL's decoder). The read position is left anywhere.
bool ReadWavLayout(SDL_RWops* file, WavLayout& out);

}  // namespace engine
