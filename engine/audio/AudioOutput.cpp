#include "engine/audio/AudioOutput.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A stream starts half a second ahead and each frame tops up at most this much: the ring fills within a few
// frames of the start without one frame paying for all of it, and still faster than any frame drains it.
constexpr size_t kStartFrames = AudioOutput::kRate / 2;
constexpr size_t kTopUpFrames = 8192;

}  // namespace

bool AudioOutput::Open(std::string& error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBlockFrames;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to the hardware's format, so the voices need to know only ours.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

void AudioOutput::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // the callback has returned for good once this does
    device_ = 0;
    for (int v = 0; v < kVoices; ++v) {
        voices_[v].active.store(false, std::memory_order_relaxed);
        if (streams_[v]) Release(v);
    }
    // What a windowed run heard, by numbers.
    if (Log::Wants(LogLevel::Info))
        Log::Info("Audio: " + std::to_string(framesMixed()) + " frames mixed, streams ran dry " +
                  std::to_string(starvedGone_) + " times");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOutput::FreeVoice() {
    if (!device_) return -1;
    for (int v = 0; v < kVoices; ++v) {
        if (voices_[v].active.load(std::memory_order_acquire)) continue;
        if (streams_[v]) Release(v);
        return v;
    }
    return -1;
}

void AudioOutput::Release(int voice) {
    starvedGone_ += streams_[voice]->ring().starved();
    voices_[voice].stream = nullptr;
    streams_[voice].reset();
}

// An inactive voice is the main thread's alone: it is set up without the lock and handed over by `active`.
int AudioOutput::Play(const int16_t* pcm, size_t frames, bool loop, float gain) {
    if (!pcm || frames == 0) return -1;
    const int v = FreeVoice();
    if (v < 0) return -1;
    MixVoice& m = voices_[v];
    m.pcm = pcm;
    m.frames = frames;
    m.position = 0;
    m.loop = loop;
    m.stream = nullptr;
    m.gain.store(gain, std::memory_order_relaxed);
    m.active.store(true, std::memory_order_release);
    return v;
}

int AudioOutput::Play(std::unique_ptr<MusicStream> stream, float gain) {
    if (!stream) return -1;
    const int v = FreeVoice();
    if (v < 0) return -1;
    stream->Fill(kStartFrames);
    MixVoice& m = voices_[v];
    m.pcm = nullptr;
    m.frames = 0;
    m.position = 0;
    m.loop = false;
    m.stream = &stream->ring();
    streams_[v] = std::move(stream);
    dryReported_[v] = false;
    m.gain.store(gain, std::memory_order_relaxed);
    m.active.store(true, std::memory_order_release);
    return v;
}

void AudioOutput::SetGain(int voice, float gain) {
    if (voice < 0 || voice >= kVoices) return;
    voices_[voice].gain.store(gain, std::memory_order_relaxed);
}

void AudioOutput::Halt(int voice) {
    if (voice < 0 || voice >= kVoices || !device_) return;
    // Under the lock: once it is let go, the callback is not halfway through this voice's stream.
    SDL_LockAudioDevice(device_);
    voices_[voice].active.store(false, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(device_);
    if (streams_[voice]) Release(voice);
}

void AudioOutput::SetPaused(bool paused) {
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::Update() {
    if (!mixingReported_ && framesMixed() > 0) {
        // The callback runs: sound reaches the device (the one sign of it a run without speakers has).
        mixingReported_ = true;
        if (Log::Wants(LogLevel::Info)) Log::Info("Audio: the device is mixing");
    }
    for (int v = 0; v < kVoices; ++v) {
        if (!streams_[v]) continue;
        // The callback lets go of a drained stream and never looks at it again.
        if (!voices_[v].active.load(std::memory_order_acquire)) {
            Release(v);
            continue;
        }
        streams_[v]->Fill(kTopUpFrames);
        if (!dryReported_[v] && streams_[v]->ring().starved() > 0) {
            dryReported_[v] = true;
            Log::Warning("Audio: " + streams_[v]->path() + " ran dry (frames too far apart to keep it filled)");
        }
    }
}

uint64_t AudioOutput::starved() const {
    uint64_t n = starvedGone_;
    for (auto& s : streams_)
        if (s) n += s->ring().starved();
    return n;
}

int AudioOutput::streams() const {
    int n = 0;
    for (auto& s : streams_) n += s != nullptr;
    return n;
}

void AudioOutput::Callback(void* self, Uint8* bytes, int length) {
    auto* out = static_cast<AudioOutput*>(self);
    const size_t frames = static_cast<size_t>(length) / (sizeof(int16_t) * kChannels);
    const int peak = MixVoices(out->voices_, reinterpret_cast<int16_t*>(bytes), frames, kChannels);
    out->framesMixed_.fetch_add(frames, std::memory_order_relaxed);
    int loudest = out->peak_.load(std::memory_order_relaxed);
    while (peak > loudest && !out->peak_.compare_exchange_weak(loudest, peak, std::memory_order_relaxed)) {}
}

}  // namespace engine
