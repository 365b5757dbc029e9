/*
 * Takes enemy contact reported by the physics step, turns it into lost health and, at zero, runs
 * the hero's death. OnTriggerStay filters each contact from cheap tests to costly ones, ending
 * with the box comparison in TouchesBody, and only then starts the hit reaction and subtracts
 * damage. All paths share _health, which Awake fills from maxHealth. The killing blow starts a
 * routine that waits while the hero is still active in the scene.
 */
#include "game/player/PlayerHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/combat/EnemyAttack.h"
#include "game/player/PlayerController.h"

namespace Player {

REGISTER_COMPONENT(PlayerHealth)
void PlayerHealth::Reflect(engine::TypeBuilder<PlayerHealth>& t) {
    t.Field("maxHealth", &PlayerHealth::maxHealth);
    t.Private("Health", &PlayerHealth::_health);
    t.Private("_controller", &PlayerHealth::_controller);
    t.Private("_enemyLayer", &PlayerHealth::_enemyLayer);
    t.Field("DeathEffect", &PlayerHealth::DeathEffect);
    t.Field("hurtAudioPlayer", &PlayerHealth::hurtAudioPlayer);
    t.Operation("Heal", &PlayerHealth::Heal);
}

void PlayerHealth::Awake() {
    _health = maxHealth;
    _enemyLayer = engine::Layers::NameToLayer("IsTrigger");
    _controller = GetComponent<PlayerController>();
    if (!_controller)
        engine::Log::Error("PlayerHealth needs a PlayerController on its own object: " + sceneObject().Path());
}

void PlayerHealth::Heal(int amount) { _health = std::min(_health + amount, maxHealth); }

void PlayerHealth::OnTriggerStay(engine::Collider& other) {
    engine::SceneObject& obj = other.sceneObject();
    if (obj.layer() != _enemyLayer || !obj.CompareTag("Enemy")) return;
    // EnterHitState has the same test but reports nothing back, so without this one the damage
    // below would still be taken.
    if (_controller && _controller->IsInvicible()) return;
    // Already dead: a blow in the 0.2 s before vanishing must not kill the hero a second time.
    if (_health <= 0) return;
    EnemyAttack* attack = obj.GetComponentInParent<EnemyAttack>();
    if (!attack) return;
    // The hero's blades are colliders of its body too, so their touches arrive here as well: only a hurt
    // area that reaches the hero's own box hurts it.
    if (!TouchesBody(other)) return;

    if (_controller) _controller->EnterHitState(obj.transform.position().x);
    _health -= attack->AttackDamage;
    if (hurtAudioPlayer) hurtAudioPlayer->PlayIndexedSound(0);
    if (_health > 0) return;
    // With 10 health, a blow of 15 leaves -5; the clamp makes Health() read 0 to the OnDie
    // listeners.
    _health = 0;
    StartRoutine(DeathSequence());
    if (OnDie.Count() > 0) OnDie.Invoke();
}

bool PlayerHealth::TouchesBody(const engine::Collider& other) const {
    engine::Bounds b = other.bounds();
    for (auto& c : sceneObject().components()) {
        auto* own = dynamic_cast<const engine::Collider*>(c.get());
        if (!own || own->isTrigger || !own->isActiveAndEnabled()) continue;
        engine::Bounds h = own->bounds();
        // Two boxes meet on an axis when their centres are no farther apart than the sum of their
        // half sizes: 0.5 and 0.3 plus the slop reach to 0.85. Both axes must pass.
        if (std::fabs(h.center.x - b.center.x) <= h.extents.x + b.extents.x + kTouchSlop &&
            std::fabs(h.center.y - b.center.y) <= h.extents.y + b.extents.y + kTouchSlop)
            return true;
    }
    return false;
}

// The position is read after the wait, so the effect appears where the hero is by then, not where
// the blow landed.
engine::Routine PlayerHealth::DeathSequence() {
    co_await engine::WaitForSeconds(kDeathDelay);
    if (DeathEffect) {
        if (engine::SceneObject* effect = engine::Spawn(DeathEffect, transform().position(), 0))
            engine::Destroy(effect, kDeathEffectLife);
    }
    engine::Haptics::Heavy();
    sceneObject().SetActive(false);
}

}  // namespace Player
