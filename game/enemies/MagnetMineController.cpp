/*
 * Drives the mine from two polarities, its own and the one read from the hero's
 * PlayerMagnetController. Each physics step sets the hurt box and then either steers or coasts. A
 * touch by the hero starts the explosion through the renderer and schedules the mine's removal;
 * _exploding makes that happen once.
 */
#include "game/enemies/MagnetMineController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "game/enemies/MagnetMineRenderer.h"
#include "game/player/PlayerMagnetController.h"

using Player::PlayerMagnetController;

REGISTER_COMPONENT(MagnetMineController)
void MagnetMineController::Reflect(engine::TypeBuilder<MagnetMineController>& t) {
    using M = MagnetMineController;
    t.Base<EnemyController>();
    t.Field("magnetic", &M::magnetic);
    t.Field("moveSpeed", &M::moveSpeed);
    t.Field("runAwayMoveSpeed", &M::runAwayMoveSpeed);
    t.Field("reactRange", &M::reactRange);
    t.Field("drag", &M::drag);
    t.Field("enemyAttackHurtBox", &M::enemyAttackHurtBox);
    t.Private("_playerMagnet", &M::_playerMagnet);
    t.Private("_exploding", &M::_exploding);
}

void MagnetMineController::Awake() {
    EnemyController::Awake();
    if (magnetic != PlayerMagnetController::kZero && magnetic != PlayerMagnetController::kOne)
        engine::Log::Warning("MagnetMineController on " + sceneObject().Path() + ": polarity must be 0 or 1");
    _hero = runtime().FindWithTag("Player");
    // The tagged hero's own magnet is preferred, and a scene-wide search is the fallback. Without
    // either, Steer returns false each step and the hurt box stays on.
    if (engine::SceneObject* hero = _hero.get()) _playerMagnet = hero->GetComponentInChildren<PlayerMagnetController>();
    if (!_playerMagnet) _playerMagnet = runtime().FindObjectOfType<PlayerMagnetController>();
    if (!_playerMagnet)
        engine::Log::Warning("MagnetMineController on " + sceneObject().Path() +
                             " finds no hero polarity; it stays idle");
    _renderer = GetComponent<MagnetMineRenderer>();
}

// Returns false, leaving target untouched, when there is no polarity to react to or the hero is
// out of range.
bool MagnetMineController::Steer(engine::Vec2& target) const {
    const PlayerMagnetController* magnet = _playerMagnet.get();
    if (!magnet || magnet->magnetic == PlayerMagnetController::kNone) return false;
    const engine::SceneObject* hero = _hero ? _hero.get() : &magnet->sceneObject();
    engine::Vec2 toHero = hero->transform.position().xy() - transform().position().xy();
    float distance = toHero.Length();
    if (distance > reactRange) return false;
    // With the hero at the mine's own position there is no direction to take, so the target
    // velocity is zero.
    engine::Vec2 d = distance > 1e-5f ? toHero / distance : engine::Vec2{0, 0};
    // For a hero 3 units to the right, an equal polarity gives (-10, 0) and the other one (3, 0)
    // at the default speeds.
    target = magnet->magnetic == magnetic ? d * -runAwayMoveSpeed : d * moveSpeed;
    return true;
}

void MagnetMineController::FixedUpdate() {
    EnemyController::FixedUpdate();
    // The hurt box is decided once a step: off only for a hero of the mine's own polarity.
    const PlayerMagnetController* magnet = _playerMagnet.get();
    bool hurts = !magnet || magnet->magnetic != magnetic;
    // SetActive is called only on a change, not every step.
    if (engine::SceneObject* box = enemyAttackHurtBox.get())
        if (box->activeSelf() != hurts) box->SetActive(hurts);

    engine::Body* body = _body.get();
    if (!body) return;
    engine::Vec2 v = body->velocity();
    engine::Vec2 target;
    if (Steer(target)) {
        // Pushes by a quarter of the velocity gap, so the mine eases into a new direction over
        // several steps.
        body->AddImpulse((target - v) * kSteering);
    } else {
        // With drag 2 and a 0.02 s step, 0.96 of the velocity is kept. The clamp at zero stops a
        // large drag from reversing the motion.
        float keep = std::max(0.f, 1 - drag * engine::Time::fixedDeltaTime());
        body->SetVelocity(v * keep);
    }
}

void MagnetMineController::OnTriggerEnter(engine::Collider& other) {
    if (_exploding || !other.sceneObject().CompareTag("Player")) return;
    const PlayerMagnetController* magnet = _playerMagnet.get();
    int heroPolarity = magnet ? magnet->magnetic : PlayerMagnetController::kNone;
    if (heroPolarity == magnetic) return;
    // The mine still exists during the delay, so this must be set to keep another touch from
    // starting a second explosion.
    _exploding = true;
    if (MagnetMineRenderer* renderer = _renderer.get()) renderer->Explode();
    runtime().Destroy(&sceneObject(), kExplodeDelay);
}
