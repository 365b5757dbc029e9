/*
 * Start launches a routine that waits out the delay and then plays the object's AudioSource, or
 * logs a warning if there is none.
 */
#include "game/audio/DelayedAudioPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(DelayedAudioPlay)
void DelayedAudioPlay::Reflect(engine::TypeBuilder<DelayedAudioPlay>& t) { t.Field("delay", &DelayedAudioPlay::delay); }

void DelayedAudioPlay::Start() { StartRoutine(PlayLater()); }

engine::Routine DelayedAudioPlay::PlayLater() {
    // A zero or negative delay skips the wait altogether.
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
    else engine::Log::Warning("DelayedAudioPlay on " + sceneObject().Path() + " has no AudioSource");
}
