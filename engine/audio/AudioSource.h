#pragma once
// AudioSource: plays clips from a scene object through a mixer group. Play() plays `clip` from the start
// (again from the start when already playing); PlayOneShot plays any clip on top, so one-shots overlap
// instead of cutting each other or the main clip off. Pitch is taken when a play starts. Volume changes and
// mixer changes reach plays already running. Disabling or destroying the source stops all its plays.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;   ///< 0..1
    float pitch = 1;    ///< playback speed factor, clamped to [0.05, 4] when a play starts
    bool loop = false;  ///< the main clip repeats until stopped
    bool playOnAwake = true;
    /// Mixer group by name: "Sfx" (default), "Music", "Ambient", "Master" (or "" for Master).
    std::string outputGroup = "Sfx";

    /// Plays `clip` from the start. Safe inside physics callbacks.
    void Play();
    /// Stops the main clip and every one-shot of this source.
    void Stop();
    /// Plays a clip once at volume x volumeScale, overlapping whatever plays. A null clip is logged.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// The main clip or a one-shot is still playing (by the clock: real seconds since the play x pitch).
    bool isPlaying() const;
    /// Seconds into the main clip, pitch included; 0 when it is not playing.
    float time() const;
    /// The mixer group `outputGroup` names (resolved when it changes; unknown names are logged, Master used).
    int groupIndex();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Playable() const;
    AudioSystem* system_ = nullptr;
    std::string resolvedGroup_ = "\x01";  // never a real name: resolve on first use
    int groupIndex_ = 0;
    REFLECT_TYPE(AudioSource)
};

}  // namespace engine
