#pragma once
// MusicPlayer: the background music, a music and an ambient channel, each a looping audio source on the
// player's object (groups Music and Ambient). The first MusicPlayer to wake becomes instance() and survives
// scene loads. One in a later scene hands its clips and volumes over and removes its own object; if its
// music differs, or nothing plays, the kept player starts it (when it plays on awake), at full configured
// volume, so every level that brings a MusicPlayer starts with its music audible.
//
// Volumes are 0..1. Fades run on scaled frame time: at time scale 0 (paused) they hold.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {

class AudioClip;
class AudioSource;

enum class MusicChannel { Music, Ambient, Both };

class MusicPlayer : public Behaviour {
public:
    std::shared_ptr<AudioClip> music;
    std::shared_ptr<AudioClip> ambient;
    float musicVolume = 1;    ///< configured music volume, 0..1
    float ambientVolume = 1;  ///< configured ambient volume, 0..1
    bool playOnAwake = true;

    /// The surviving player, or nullptr when none exists.
    static MusicPlayer* instance();

    /// Plays both channels from the start.
    void Play();
    /// Stops both channels (fades keep running on the volumes).
    void Stop();
    void PlayMusic();
    void StopMusic();
    /// Plays the ambient channel from the start.
    void PlayAmbient();
    void StopAmbient();
    /// Sets the music clip; a playing music channel restarts with it.
    void ChangeMusic(const std::shared_ptr<AudioClip>& clip);
    /// Fades both channels to volume 0 over `fadeSeconds` (0: at once).
    void Mute(float fadeSeconds = 0);
    /// Fades both channels back to their configured volumes over `fadeSeconds` (0: at once).
    void Unmute(float fadeSeconds = 0);
    /// Fades a channel (or both) from its current volume to `volume` over `seconds` of scaled time;
    /// replaces a fade running on that channel. 0 seconds sets it at once.
    void FadeTo(MusicChannel channel, float volume, float seconds);
    /// Sets a channel's volume at once, ending its fade.
    void SetVolume(MusicChannel channel, float volume);
    /// Ends every running fade where it stands.
    void StopFades();

    /// Current volume of one channel (Both reads the music channel).
    float volumeOf(MusicChannel channel) const;
    bool isFading(MusicChannel channel) const;
    bool isPlaying(MusicChannel channel) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Fade {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
    };
    void AdoptFrom(const MusicPlayer& newcomer);
    void Apply();
    AudioSource* SourceOf(int channel) const;

    Ref<AudioSource> _musicSource;
    Ref<AudioSource> _ambientSource;
    float _volume[2] = {1, 1};  // music, ambient
    Fade _fades[2];
    REFLECT_TYPE(MusicPlayer)
};

}  // namespace engine
