#include "engine/audio/VoiceMix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/PcmRing.h"

namespace engine {
namespace {

// Frames mixed at a time: the sums stay on the stack, whatever buffer the device asks for.
constexpr size_t kPieceFrames = 256;
constexpr int kUnity = 1 << 15;

int GainQ15(float gain) {
    if (!(gain > 0.f)) return 0;  // NaN too
    return gain >= 1.f ? kUnity : static_cast<int>(std::lround(gain * kUnity));
}

void Accumulate(int32_t* sum, const int16_t* in, size_t samples, int gain) {
    if (gain == kUnity) {
        for (size_t i = 0; i < samples; ++i) sum[i] += in[i];
    } else {
        for (size_t i = 0; i < samples; ++i) sum[i] += (in[i] * gain) >> 15;
    }
}

// Adds up to `frames` frames of an in-memory voice; clears it when a one-shot reaches its end.
void MixMemory(MixVoice& v, int32_t* sum, size_t frames, size_t ch, int gain) {
    size_t done = 0;
    while (done < frames) {
        if (v.position >= v.frames) {
            if (!v.loop || v.frames == 0) {
                v.active.store(false, std::memory_order_release);
                return;
            }
            v.position = 0;
        }
        const size_t n = std::min(frames - done, v.frames - v.position);
        Accumulate(sum + done * ch, v.pcm + v.position * ch, n * ch, gain);
        v.position += n;
        done += n;
    }
    // A one-shot that ended exactly here lets go now rather than on the next call.
    if (!v.loop && v.position >= v.frames) v.active.store(false, std::memory_order_release);
}

void MixStream(MixVoice& v, int32_t* sum, size_t frames, size_t ch, int gain) {
    int16_t piece[kPieceFrames * 2];
    const size_t got = v.stream->Read(piece, frames);
    Accumulate(sum, piece, got * ch, gain);
    if (got < frames && v.stream->drained()) v.active.store(false, std::memory_order_release);
}

}  // namespace

int MixVoices(std::span<MixVoice> voices, int16_t* out, size_t frames, int channels) {
    const size_t ch = channels >= 2 ? 2 : 1;
    int32_t sum[kPieceFrames * 2];
    int peak = 0;
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kPieceFrames, frames - done);
        std::fill_n(sum, n * ch, 0);
        for (MixVoice& v : voices) {
            if (!v.active.load(std::memory_order_acquire)) continue;
            const int gain = GainQ15(v.gain.load(std::memory_order_relaxed));
            if (v.stream && v.stream->channels() == static_cast<int>(ch)) MixStream(v, sum, n, ch, gain);
            else if (v.pcm && !v.stream) MixMemory(v, sum, n, ch, gain);
            else v.active.store(false, std::memory_order_release);
        }
        int16_t* to = out + done * ch;
        for (size_t i = 0; i < n * ch; ++i) {
            const int32_t s = std::clamp<int32_t>(sum[i], -32768, 32767);
            to[i] = static_cast<int16_t>(s);
            peak = std::max(peak, std::abs(s));
        }
        done += n;
    }
    return peak;
}

}  // namespace engine
