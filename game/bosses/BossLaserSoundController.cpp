/*
 * Turns the enabling and disabling of this component into sound. Both hooks go through PlayOn,
 * which gives the one source a clip and a loop flag and starts it, so the outro takes the place of
 * the loop.
 */
#include "game/bosses/BossLaserSoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(BossLaserSoundController)
void BossLaserSoundController::Reflect(engine::TypeBuilder<BossLaserSoundController>& t) {
    t.Field("audioSource", &BossLaserSoundController::audioSource);
    t.Field("outroClip", &BossLaserSoundController::outroClip);
    t.Field("loopClip", &BossLaserSoundController::loopClip);
}

void BossLaserSoundController::OnEnable() {
    if (!audioSource)
        engine::Log::Warning("BossLaserSoundController on " + sceneObject().Path() + " has no audio source");
    // Without a source this call does nothing, so the warning is all that happens.
    PlayOn(loopClip, true);
}

// Quiet when the source is gone: a scene being unloaded takes it down first.
void BossLaserSoundController::OnDisable() { PlayOn(outroClip, false); }

void BossLaserSoundController::PlayOn(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    // Clip and loop flag are set before Play so that it starts with them. The flag is written on
    // every call because the looping clip leaves it on.
    source->clip = clip;
    source->loop = loop;
    source->Play();
}
