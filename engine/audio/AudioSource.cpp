/*
 * Lets a scene object start and stop sounds, leaving the playing itself to the AudioSystem found
 * in Awake. Play and PlayOneShot check that the source may sound, then pass the clip on; stopping
 * and queries go to the same system, which tells plays apart by the source's address. Before
 * Awake, or with no system, these calls do nothing and queries report silence.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

REGISTER_COMPONENT(AudioSource)

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("outputGroup", &AudioSource::outputGroup);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() { system_ = GetSystem<AudioSystem>(); }

void AudioSource::OnEnable() {
    // The clip test keeps a source without one from logging Play's warning at every enable.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (system_) system_->StopSource(*this, true);
}

int AudioSource::groupIndex() {
    // The name is remembered before the lookup, so an unknown group warns once per change and not
    // at each play.
    if (outputGroup != resolvedGroup_) {
        resolvedGroup_ = outputGroup;
        groupIndex_ = outputGroup.empty() ? AudioMixer::Master : AudioMixer::GroupIndex(outputGroup);
        if (groupIndex_ < 0) {
            Log::Warning("AudioSource on " + sceneObject().Path() + ": no mixer group '" + outputGroup +
                         "'; using Master");
            groupIndex_ = AudioMixer::Master;
        }
    }
    return groupIndex_;
}

void AudioSource::Play() {
    if (!system_ || !Playable()) return;
    if (!clip) {
        Log::Warning("AudioSource on " + sceneObject().Path() + ": Play without a clip");
        return;
    }
    // Passing false spares this source's one-shots; only the earlier main play is cut before the
    // new one starts.
    system_->StopSource(*this, false);
    system_->Start(*this, clip, 1.f, false);
}

void AudioSource::Stop() {
    if (system_) system_->StopSource(*this, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!system_ || !Playable()) return;
    if (!oneShot) {
        Log::Warning("AudioSource on " + sceneObject().Path() + ": PlayOneShot without a clip");
        return;
    }
    // Nothing is stopped first, which is what lets one-shots overlap. The source's loop flag is
    // ignored for them.
    system_->Start(*this, oneShot, volumeScale, true);
}

bool AudioSource::Playable() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on " + sceneObject().Path() + ": cannot play while disabled or inactive");
    return false;
}

bool AudioSource::isPlaying() const { return system_ && system_->IsPlaying(*this); }

float AudioSource::time() const { return system_ ? system_->TimeOf(*this) : 0.f; }

}  // namespace engine
