/*
 * Shows the mine's polarity at wake and plays its explosion when the controller calls Explode.
 * Sounds are created at once as separate objects with staggered delays, while sparks come one by
 * one from a routine running on the mine itself. That routine has to finish spawning before the
 * controller's removal delay of 0.2 s is over.
 */
#include "game/enemies/MagnetMineRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "game/audio/DelayedAudioPlay.h"
#include "game/enemies/MagnetMineController.h"

REGISTER_COMPONENT(MagnetMineRenderer)
void MagnetMineRenderer::Reflect(engine::TypeBuilder<MagnetMineRenderer>& t) {
    using R = MagnetMineRenderer;
    t.Base<EnemyRenderer>();
    t.Field("explosionCount", &R::explosionCount);
    t.Field("explosionSound", &R::explosionSound);
    t.Field("musicOutput", &R::musicOutput);
    t.Field("explosionSoundTimes", &R::explosionSoundTimes);
    t.Field("explosionSoundDelay", &R::explosionSoundDelay);
    t.Private("_enemyController", &R::_enemyController);
}

void MagnetMineRenderer::Awake() {
    EnemyRenderer::Awake();
    _enemyController = GetComponent<MagnetMineController>();
    if (!_enemyController) {
        engine::Log::Warning("MagnetMineRenderer on " + sceneObject().Path() + " has no MagnetMineController");
        return;
    }
    // Polarity is read once, here, so a later change to magnetic doesn't switch the idle
    // animation.
    if (engine::AnimationController* a = animator.get())
        a->Play(_enemyController->magnetic == 0 ? "Idle_Zero" : "Idle_One");
}

void MagnetMineRenderer::SetHurtTrigger() { StartBlink(); }

// Leaves out the base's death effect, because deathEffect holds the spark template here and
// belongs to the explosion.
void MagnetMineRenderer::SetDeadTrigger(float dir) {
    (void)dir;
    StartBlink();
}

void MagnetMineRenderer::Explode() {
    // Comes before the template check, so a mine without sparks is still heard.
    PlayBlasts();
    if (!deathEffect) {
        engine::Log::Warning("MagnetMineRenderer on " + sceneObject().Path() + " has no spark template");
        return;
    }
    StartRoutine(SparkGenerator());
}

void MagnetMineRenderer::PlayBlasts() {
    if (!explosionSound) return;
    for (int j = 0; j < explosionSoundTimes; ++j) {
        // With the defaults the blasts start at 0, 0.15 and 0.3 s; the last falls after the mine's
        // removal, hence the separate objects.
        float delay = explosionSoundDelay * static_cast<float>(j);
        engine::SceneObject* sound = runtime().CreateObject(sceneObject().name + "Sound");
        sound->transform.SetPosition(transform().position());
        auto* source = sound->AddComponent<engine::AudioSource>();
        // Keeps the source from starting by itself, leaving the start to DelayedAudioPlay.
        source->playOnAwake = false;
        source->clip = explosionSound;
        source->outputGroup = musicOutput;
        sound->AddComponent<DelayedAudioPlay>()->delay = delay;
        // The lifetime includes the delay: a 1 s clip delayed by 0.3 s needs 1.3 s to play out.
        runtime().Destroy(sound, explosionSound->length() + delay);
    }
}

engine::Routine MagnetMineRenderer::SparkGenerator() {
    for (int i = 0; i < explosionCount; ++i) {
        engine::SceneObject* spark = engine::Spawn(deathEffect, transform().position(), 0);
        engine::Vec2 dir{engine::Random::Range(-1.f, 1.f), 0};
        dir.y = engine::Random::Range(-1.f, 1.f);
        // Normalised so that speed alone sets how fast a spark flies; a draw too close to zero
        // leaves the spark without velocity.
        dir = dir.Length() > 1e-5f ? dir / dir.Length() : engine::Vec2{};
        float speed = engine::Random::Range(kSparkMinSpeed, kSparkMaxSpeed);
        if (spark) {
            if (auto* body = spark->GetComponent<engine::Body>()) body->SetVelocity(dir * speed);
            else engine::Log::Warning("MagnetMineRenderer: the spark template has no Body to throw");
            runtime().Destroy(spark, kSparkLife);
        }
        // Five sparks are 0.04 s apart, at 0, 0.04, 0.08, 0.12 and 0.16 s. The division is reached
        // only inside the loop, where explosionCount is at least 1.
        co_await engine::WaitForSeconds(kSparkSpread / static_cast<float>(explosionCount));
    }
}
