/*
 * Flings the body of a killed enemy, waits out its life on the game clock and then breaks it up.
 * Start takes the body and calls SetSpeed, which draws the flight and stamps the time; Update
 * compares that stamp with lifeTime and hands over to Shatter once. All corpses share the time of
 * the last explosion sound, so one that follows closely on another is played more softly.
 */
#include "game/enemies/EnemyCorpse.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/render/ExplosionForce.h"
#include "engine/render/SpriteShatter.h"
#include "game/effects/DestroyOnFinish.h"

REGISTER_COMPONENT(EnemyCorpse)
void EnemyCorpse::Reflect(engine::TypeBuilder<EnemyCorpse>& t) {
    t.Field("rb", &EnemyCorpse::rb);
    t.Field("deathSound", &EnemyCorpse::deathSound);
    t.Field("explosionSound", &EnemyCorpse::explosionSound);
    t.Field("musicOutput", &EnemyCorpse::musicOutput);
    t.Field("explosionTemplate", &EnemyCorpse::explosionTemplate);
    t.Field("maxSpeedX", &EnemyCorpse::maxSpeedX);
    t.Field("minSpeedX", &EnemyCorpse::minSpeedX);
    t.Field("maxSpeedY", &EnemyCorpse::maxSpeedY);
    t.Field("minSpeedY", &EnemyCorpse::minSpeedY);
    t.Field("startSpeed", &EnemyCorpse::startSpeed);
    t.Field("startRotationMin", &EnemyCorpse::startRotationMin);
    t.Field("startRotationMax", &EnemyCorpse::startRotationMax);
    t.Field("lifeTime", &EnemyCorpse::lifeTime);
    t.Field("startTime", &EnemyCorpse::startTime);
    t.Field("isDead", &EnemyCorpse::isDead);
    t.Private("_shatter", &EnemyCorpse::_shatter);
    t.Operation("SetSpeed", &EnemyCorpse::SetSpeed);
}

void EnemyCorpse::Start() {
    rb = GetComponent<engine::Body>();
    // Must follow the lookup of rb: SetSpeed gives the velocity to that body and flings nothing
    // while rb is empty.
    SetSpeed();
    if (deathSound) {
        engine::AudioSource* source = sceneObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = deathSound;
        source->outputGroup = musicOutput;
        source->loop = false;
        source->Play();
    }
}

void EnemyCorpse::SetSpeed() {
    const float x = engine::Random::Range(minSpeedX, maxSpeedX);
    const float y = engine::Random::Range(minSpeedY, maxSpeedY);
    const float spin = engine::Random::Range(startRotationMin, startRotationMax);
    // The scale mirrors both flight and spin: drawn values x 8, y 6 and spin -7 with a local scale
    // x of -1 become velocity (-8, 6) and spin 7.
    const float side = transform().localScale.x;
    startSpeed = {x * side, y};
    if (engine::Body* body = rb.get()) {
        body->SetVelocity(startSpeed);
        body->SetAngularVelocity(spin * side);
    } else {
        engine::Log::Warning("EnemyCorpse on " + sceneObject().Path() + " has no Body to fling");
    }
    _shatter = GetComponent<engine::SpriteShatter>();
    // Stamped even without a body, so a corpse that could not be flung still breaks up after
    // lifeTime.
    startTime = engine::Time::time();
}

void EnemyCorpse::Update() {
    if (isDead || engine::Time::time() - startTime <= lifeTime) return;
    // Set before the call, so later updates return early and the corpse shatters once.
    isDead = true;
    Shatter();
}

void EnemyCorpse::Shatter() {
    const float now = engine::Time::time();
    const engine::Vec3 position = transform().position();
    // A fresh run's clock starts again at 0; a stamp from the previous run must not mute this one.
    if (lastExpSoundTime > now) lastExpSoundTime = 0;
    if (explosionSound) {
        // The sound gets an object of its own because the corpse may be destroyed further down,
        // and a source on it would go with it.
        engine::SceneObject* holder = runtime().CreateObject(sceneObject().name + " explosion sound");
        holder->transform.SetPosition(position);
        engine::AudioSource* source = holder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = explosionSound;
        source->outputGroup = musicOutput;
        source->loop = false;
        // With the last sound at 5.0 s, one at 5.1 s plays at 0.1 and one at 5.3 s at full volume.
        // Quiet sounds move the stamp too, so a chain of explosions 0.1 s apart stays quiet after
        // the first.
        source->volume = now > lastExpSoundTime + kQuietWindow ? 1.f : kQuietVolume;
        engine::Log::Info("Volume: " + std::to_string(source->volume));
        engine::Log::Info("Time: " + std::to_string(now));
        engine::Log::Info("Last exp time: " + std::to_string(lastExpSoundTime));
        source->Play();
        holder->AddComponent<DestroyOnFinish>()->destoryTime = kSoundObjectLife;
        lastExpSoundTime = now;
    }
    if (explosionTemplate) engine::Spawn(explosionTemplate, position, 0);
    if (engine::SpriteShatter* shatter = _shatter.get()) {
        // Read before the body is disabled below, and set before Shatter is called; without a body
        // the velocity handed over is zero.
        shatter->inheritVelocity = rb ? rb->velocity() : engine::Vec2{};
        shatter->Shatter();
    } else {
        // Nothing would ever remove a corpse that cannot break.
        engine::Destroy(&sceneObject());
    }
    // The pieces carry on; the emptied body must not keep falling through the level.
    if (engine::Body* body = rb.get()) body->SetEnabled(false);
    if (engine::ExplosionForce* force = runtime().FindObjectOfType<engine::ExplosionForce>())
        force->DoExplosion(position.xy());
}
