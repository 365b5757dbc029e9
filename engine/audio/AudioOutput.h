#pragma once
// AudioOutput: the sound device and the voices mixed into it. It asks SDL for 44100 Hz 16-bit stereo in
// blocks of 1024 frames and lets SDL convert to whatever the hardware wants, so every voice is PCM at that
// rate and channel count. Up to kVoices play at once; a play takes the first free voice. Streams (long
// clips read from their files) belong to the output once started: Update tops them up every frame and lets
// go of those that ran out. All of it is the main thread's but the callback, which runs on SDL's audio thread
// (in the browser, on the page's audio events) and reads the voices: the main thread sets a voice up only
// while it is inactive, halts one under the device's lock (kept for a few stores) and changes gains through
// atomics.
#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/MusicStream.h"
#include "engine/audio/VoiceMix.h"

namespace engine {

class AudioOutput {
public:
    static constexpr int kVoices = 48;
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBlockFrames = 1024;

    AudioOutput() = default;
    ~AudioOutput() { Close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default output device; false, with SDL's reason in `error`, when there is none.
    bool Open(std::string& error);
    void Close();
    bool isOpen() const { return device_ != 0; }

    /// Plays `frames` frames of `pcm` (kRate, kChannels; it must outlive the play) on a free voice. Returns
    /// the voice, or -1 when every voice is busy.
    int Play(const int16_t* pcm, size_t frames, bool loop, float gain);
    /// Plays a stream on a free voice (filled ahead first); -1, the stream dropped, when every voice is busy.
    int Play(std::unique_ptr<MusicStream> stream, float gain);
    void SetGain(int voice, float gain);
    /// Stops a voice at once.
    void Halt(int voice);
    /// Holds or resumes the whole device.
    void SetPaused(bool paused);
    /// Tops up the playing streams, keeps no stream that ran out. Every frame.
    void Update();

    /// Frames the callback mixed since the device opened.
    uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }
    /// The loudest sample mixed since the last call (0 when silent).
    int TakePeak() { return peak_.exchange(0, std::memory_order_relaxed); }
    /// Times a stream's ring ran dry before its end, summed over the streams that played.
    uint64_t starved() const;
    int streams() const;

private:
    static void Callback(void* self, Uint8* bytes, int length);
    int FreeVoice();
    void Release(int voice);

    SDL_AudioDeviceID device_ = 0;
    std::array<MixVoice, kVoices> voices_;
    std::array<std::unique_ptr<MusicStream>, kVoices> streams_;
    std::array<bool, kVoices> dryReported_{};
    uint64_t starvedGone_ = 0;  // by the streams already let go
    bool paused_ = false;
    bool mixingReported_ = false;
    std::atomic<uint64_t> framesMixed_{0};
    std::atomic<int> peak_{0};
};

}  // namespace engine
