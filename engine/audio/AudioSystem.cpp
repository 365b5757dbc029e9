/*
 * Keeps a list of running plays timed by the unscaled clock and, when a device is open, mirrors
 * each on an output voice. Start adds a play, EndFrame refreshes gains and drops those that ended
 * or lost their source, and queries consult only the clock, so they work without a device too.
 * Clips reach the output either as a stream or as cached PCM converted to its rate and channels. A
 * play's channel is its output voice, or -1 when it has none.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Recorder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = RegisterSystem([](Runtime& rt) { return std::make_unique<AudioSystem>(rt); });

constexpr size_t kVoiceCapacity = 128;

}  // namespace

AudioSystem::AudioSystem(Runtime& rt) {
    voices_.reserve(kVoiceCapacity);
    AudioMixer::Main().Reset();  // a run starts at full volume
    if (!rt.options().headless) OpenDevice();
}

// The device closes here, in the body, because its callback may still be reading PCM held in
// chunks_, which goes when the members are destroyed. DecodeOnLoad is global, so it is put back
// for whatever loads clips next.
AudioSystem::~AudioSystem() {
    if (output_.isOpen()) {
        output_.Close();
        AudioClip::DecodeOnLoad(false);
    }
}

bool AudioSystem::OpenDevice() {
    if (output_.isOpen()) return true;
    std::string error;
    if (!output_.Open(error)) {
        Log::Warning("Audio: no output device, playing silently: " + error);
        return false;
    }
    output_.SetPaused(paused_);
    // Plays will want the samples: decode them where clips load (ahead of a scene, during its fade).
    AudioClip::DecodeOnLoad(true);
    return true;
}

// The lower bound keeps the pitch above zero, which the resampling step and the end-of-play test
// rely on; NaN and infinities play at normal speed.
float AudioSystem::ClampPitch(float pitch) { return std::isfinite(pitch) ? math::Clamp(pitch, 0.05f, 4.f) : 1.f; }

std::vector<int16_t> AudioSystem::Resample(const int16_t* in, int frames, int inChannels, int inRate, float pitch,
                                           int outRate, int outChannels) {
    std::vector<int16_t> out;
    if (!in || frames <= 0 || inRate <= 0 || outRate <= 0 || pitch <= 0) return out;
    inChannels = inChannels >= 2 ? 2 : 1;
    outChannels = outChannels >= 2 ? 2 : 1;
    // Source frames advanced per output frame.
    double step = static_cast<double>(pitch) * inRate / outRate;
    // A 22050 Hz clip at pitch 1 for a 44100 Hz output has step 0.5, so 100 frames become 200. The
    // tiny subtraction stops a rounding error just above a whole number from adding a frame.
    auto outFrames = static_cast<size_t>(std::ceil(frames / step - 1e-9));
    out.resize(outFrames * static_cast<size_t>(outChannels));
    auto sample = [&](int frame, int ch) -> float {
        int c = inChannels == 1 ? 0 : ch;
        return in[static_cast<size_t>(frame) * inChannels + c];
    };
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = i * step;
        int f0 = static_cast<int>(pos);
        // The last source frame has no successor, so it is blended with itself instead of reading
        // past the end.
        int f1 = std::min(f0 + 1, frames - 1);
        float t = static_cast<float>(pos - f0);
        for (int ch = 0; ch < outChannels; ++ch) {
            float v;
            if (outChannels == 1 && inChannels == 2)
                v = 0.5f * (math::Lerp(sample(f0, 0), sample(f1, 0), t) + math::Lerp(sample(f0, 1), sample(f1, 1), t));
            else v = math::Lerp(sample(f0, ch), sample(f1, ch), t);
            out[i * outChannels + ch] = static_cast<int16_t>(std::lround(math::Clamp(v, -32768.f, 32767.f)));
        }
    }
    return out;
}

const AudioSystem::Chunk* AudioSystem::ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    // Pitches are cached in hundredths: 1.004 and 1 share key 100, and the sound is resampled at
    // the rounded pitch. Without this, a slightly random pitch would fill the cache with near
    // copies.
    int pitchKey = static_cast<int>(std::lround(pitch * 100.f));
    auto key = std::make_pair(clip.get(), pitchKey);
    if (auto it = chunks_.find(key); it != chunks_.end()) return &it->second;
    Chunk c;
    c.clip = clip;
    const std::vector<int16_t>& own = clip->samples();
    if (own.empty()) return nullptr;
    if (pitchKey == 100 && clip->frequency() == AudioOutput::kRate && clip->channels() == AudioOutput::kChannels) {
        // Already what the output mixes: play the clip's own samples, copying nothing.
        c.pcm = own.data();
        c.frames = own.size() / AudioOutput::kChannels;
    } else {
        c.resampled = Resample(own.data(), clip->frames(), clip->channels(), clip->frequency(),
                               static_cast<float>(pitchKey) / 100.f, AudioOutput::kRate, AudioOutput::kChannels);
        c.pcm = c.resampled.data();
        c.frames = c.resampled.size() / AudioOutput::kChannels;
    }
    if (c.frames == 0) return nullptr;
    // Moving the chunk hands over the sample buffer without relocating it, so pcm still points at
    // the right data.
    return &chunks_.emplace(key, std::move(c)).first->second;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Remembered even with no device open; OpenDevice applies it later.
    paused_ = paused;
    output_.SetPaused(paused);
}

int AudioSystem::PlayOnOutput(const Voice& v) {
    if (v.clip->streamed()) {
        std::string error;
        auto stream =
            MusicStream::Open(v.clip->path(), v.pitch, v.loop, AudioOutput::kRate, AudioOutput::kChannels, error);
        if (stream) return output_.Play(std::move(stream), GainOf(v));
        // Played from memory after all: heard, at the cost of the whole track.
        Log::Warning("Audio: cannot stream " + v.clip->name + ": " + error);
    }
    // A result of -1, for no samples or no free voice, is not an error: the play is still tracked
    // by the clock, just unheard.
    const Chunk* chunk = ChunkFor(v.clip, v.pitch);
    return chunk ? output_.Play(chunk->pcm, chunk->frames, v.loop, GainOf(v)) : -1;
}

void AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale, bool oneShot) {
    if (!clip) return;
    Voice v;
    // The raw pointer is only compared as an identity; reading the source goes through sourceRef,
    // which tests null once the source is gone.
    v.source = &source;
    v.sourceRef = &source;
    v.clip = clip;
    v.volumeScale = volumeScale;
    v.pitch = ClampPitch(source.pitch);
    v.start = Time::unscaledTime();
    v.loop = !oneShot && source.loop;
    v.oneShot = oneShot;
    v.group = source.groupIndex();

    // Recording comes before the empty-clip and device checks, so headless runs record the same
    // plays. The volume noted leaves out the mixer's gain.
    if (Recorder& rec = runtime().recorder(); rec.recording)
        rec.sounds.push_back({Time::frameCount(), clip->name, source.volume * volumeScale, v.pitch,
                              source.outputGroup.empty() ? "" : AudioMixer::GroupName(v.group),
                              source.sceneObject().Path()});
    if (Log::Wants(LogLevel::Info)) Log::Info("Sound " + clip->name);

    if (clip->frames() == 0) return;  // nothing to hear or to wait for
    if (output_.isOpen()) {
        v.channel = PlayOnOutput(v);
        // The output reuses voices that ended before our clock says so: the older play lets go.
        if (v.channel >= 0)
            for (auto& other : voices_)
                if (other.channel == v.channel) other.channel = -1;
    }
    // This must follow the channel hand-over above: a play still holding the reused channel would,
    // when silenced here, halt the sound just started. Making room before the push also keeps the
    // list within its reserved capacity.
    if (voices_.size() >= kVoiceCapacity) {
        // Too many at once: the oldest one-shot makes room.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return x.oneShot; });
        // With no one-shot in the list, the first entry goes, even if it is a looping tune.
        if (oldest == voices_.end()) oldest = voices_.begin();
        Silence(*oldest);
        voices_.erase(oldest);
    }
    voices_.push_back(std::move(v));
}

void AudioSystem::Silence(Voice& v) {
    if (v.channel >= 0) output_.Halt(v.channel);
    v.channel = -1;
}

void AudioSystem::StopSource(const AudioSource& source, bool oneShots) {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (v.source == &source && (oneShots || !v.oneShot)) {
            Silence(v);
            // The last voice fills the gap, so the index stays put to examine it next. List order
            // is therefore not kept.
            voices_[i] = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++i;
        }
    }
}

bool AudioSystem::Finished(const Voice& v, double now) const {
    if (v.loop) return false;
    // Elapsed time is scaled by pitch: a 2 second clip at pitch 0.5 ends after 4 real seconds.
    return (now - v.start) * v.pitch >= v.clip->length();
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    double now = Time::unscaledTime();
    for (auto& v : voices_)
        if (v.source == &source && !Finished(v, now)) return true;
    return false;
}

float AudioSystem::TimeOf(const AudioSource& source) const {
    double now = Time::unscaledTime();
    for (auto& v : voices_) {
        if (v.source != &source || v.oneShot || Finished(v, now)) continue;
        double t = (now - v.start) * v.pitch;
        float len = v.clip->length();
        // A looping 3 second clip at pitch 1.5, started 7 seconds ago, has advanced 10.5 seconds
        // and reports 1.5.
        if (v.loop && len > 0) t = std::fmod(t, static_cast<double>(len));
        return static_cast<float>(t);
    }
    return 0.f;
}

float AudioSystem::GainOf(const Voice& v) const {
    const AudioSource* src = v.sourceRef.get();
    if (!src) return 0.f;
    // The clamp covers the whole product, so a mixer boost lifts quiet sources but never exceeds
    // full scale: 0.8 at +6 dB would be about 1.6 and becomes 1.
    return math::Clamp01(src->volume * v.volumeScale * AudioMixer::Main().Gain(v.group));
}

void AudioSystem::ApplyVolume(const Voice& v) {
    if (v.channel >= 0) output_.SetGain(v.channel, GainOf(v));
}

void AudioSystem::EndFrame() {
    double now = Time::unscaledTime();
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        // A finished play is only forgotten: the output lets its voice run out, so no tail is cut.
        if (Finished(v, now) || !v.sourceRef) {
            // A play whose source is gone is cut at once, unlike one that merely finished; a loop
            // would otherwise sound on with nothing left to stop it.
            if (!v.sourceRef) Silence(v);
            voices_[i] = std::move(voices_.back());
            voices_.pop_back();
            continue;
        }
        // Gains are recomputed every frame, which is how source and mixer volume changes reach
        // running plays.
        ApplyVolume(v);
        ++i;
    }
    // Runs even when no plays are listed, since a stream may still be sounding its tail after its
    // play was forgotten.
    output_.Update();
}

}  // namespace engine
