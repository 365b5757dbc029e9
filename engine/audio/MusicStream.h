#pragma once
// MusicStream: a long clip played from its WAV file instead of from memory. The main thread reads the file
// through SDL_RWops in blocks, converts them with an SDL_AudioStream to the output's rate and channels
// (pitch by reading the file as if it were faster or slower) and writes them into a ring the audio callback
// drains. What a playing track costs is the ring (about a second and a half), not the track. A loop goes on
// from the start of the data without a gap; a one-shot marks its ring finished after its last frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PcmRing.h"
#include "engine/audio/WavLayout.h"

namespace engine {

class MusicStream {
public:
    /// Frames the ring holds at the output's rate.
    static constexpr size_t kRingFrames = 65536;

    /// Opens a plain PCM WAV file; null, with the reason in `error`, when it cannot be streamed.
    static std::unique_ptr<MusicStream> Open(const std::string& path, float pitch, bool loop, int outRate,
                                             int outChannels, std::string& error);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    /// Reads and converts until the ring is full, `maxFrames` more frames are in, or the data ended.
    void Fill(size_t maxFrames = kRingFrames);
    PcmRing& ring() { return ring_; }
    const std::string& path() const { return path_; }

private:
    MusicStream(int outChannels) : ring_(kRingFrames, outChannels) {}
    /// Feeds the converter the next block of the file; false at the end of a one-shot's data.
    bool FeedBlock();

    std::string path_;
    SDL_RWops* file_ = nullptr;
    SDL_AudioStream* convert_ = nullptr;
    WavLayout layout_;
    uint64_t dataRead_ = 0;  // bytes of the data chunk read since its start
    uint64_t written_ = 0;   // frames into the ring since the start
    uint64_t endFrame_ = 0;  // a one-shot's length in the output's frames
    bool loop_ = false;
    bool flushed_ = false;
    bool warned_ = false;
    size_t frameBytes_ = 4;         // of the converted frames
    std::vector<uint8_t> block_;    // file bytes; 24-bit samples are widened in place to 32
    std::vector<int16_t> staging_;  // converted frames on their way into the ring
    PcmRing ring_;
};

}  // namespace engine
