#pragma once
// AudioSystem: plays audio sources through the AudioOutput. Windowed runs open the output device; headless runs
// do not, but every play still counts: it is recorded in the runtime's Recorder (when recording), logged as "Sound
// <clip>", and the source reports isPlaying and time by the clock. Playback follows unscaled time: pausing the game
// (time scale 0) does not pause sounds.
//
// The output mixes PCM at its own rate, so a clip is resampled for the pitch of each play and the result cached
// by clip and pitch (rounded to 0.01). A streamed clip (AudioClip::streamed: the music and ambient loops) is
// read from its file as it plays instead, converted block by block. A play takes a free output voice; with
// none free it is silent but tracked.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public System {
public:
    explicit AudioSystem(Runtime& rt);
    ~AudioSystem() override;

    /// Opens the output device (windowed runs do so at start). False, logged, when there is none.
    bool OpenDevice();
    bool deviceOpen() const { return output_.isOpen(); }
    /// Holds every sound where it is (the app lost focus) or lets them go on. The clock the plays follow
    /// stands still meanwhile, so nothing is cut short.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    /// Applies volume changes (source volumes, mixer parameters), retires finished plays and tops up the
    /// streams.
    void EndFrame() override;

    // ---- the audio source's side ----
    /// Starts a play of `clip` on `source` with its volume, pitch, loop flag and group.
    void Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale, bool oneShot);
    /// Stops the source's main play, and its one-shots too when asked.
    void StopSource(const AudioSource& source, bool oneShots);
    /// The source has a play that has not ended (main or one-shot).
    bool IsPlaying(const AudioSource& source) const;
    /// Seconds into the source's main play (pitch included), 0 when it has none.
    float TimeOf(const AudioSource& source) const;
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    size_t cachedChunks() const { return chunks_.size(); }
    /// The device's side: what its callback mixed, how often a stream ran dry.
    AudioOutput& output() { return output_; }

    /// Resamples interleaved 16-bit audio by linear interpolation: `pitch` 2 plays twice as fast (half the
    /// frames), and the result is at `outRate` with `outChannels` (1 or 2).
    static std::vector<int16_t> Resample(const int16_t* in, int frames, int inChannels, int inRate, float pitch,
                                         int outRate, int outChannels);
    /// Pitch as used for plays and the cache: clamped to [0.05, 4].
    static float ClampPitch(float pitch);

private:
    struct Voice {
        const AudioSource* source = nullptr;  // identity; sourceRef tells whether it still exists
        Ref<AudioSource> sourceRef;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        float pitch = 1;
        double start = 0;  // unscaled time
        bool loop = false;
        bool oneShot = false;
        int group = 0;
        int channel = -1;  // output voice, -1 when silent
    };
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // keeps the key's clip (and its samples) alive
        std::vector<int16_t> resampled;   // empty when the clip's own samples play
        const int16_t* pcm = nullptr;
        size_t frames = 0;
    };
    bool Finished(const Voice& v, double now) const;
    void Silence(Voice& v);
    float GainOf(const Voice& v) const;
    void ApplyVolume(const Voice& v);
    const Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch);
    int PlayOnOutput(const Voice& v);

    std::vector<Voice> voices_;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    AudioOutput output_;
    bool paused_ = false;
};

}  // namespace engine
