#pragma once
// The hero's hit points. Enemy attack areas (trigger colliders on layer "IsTrigger", tagged "Enemy", with an
// EnemyAttack on them or a parent) hurt it on every physics step of contact unless it is invincible. At zero
// the hero dies: OnDie is raised, and 0.2 s later the death effect appears, the phone shakes and the hero's
// object is deactivated.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

class RandomAudioPlayer;
namespace engine {
class Collider;
class Template;
}  // namespace engine

namespace Player {

class PlayerController;

class PlayerHealth : public engine::Behaviour {
public:
    static constexpr float kDeathDelay = 0.2f;      ///< seconds of game time from the killing blow to vanishing
    static constexpr float kDeathEffectLife = 2.f;  ///< seconds the spawned death effect lives

    /// Raised once when health reaches 0, after the hurt sound and after the death sequence started.
    engine::Event<> OnDie;
    int maxHealth = 30;  ///< full health

    int Health() const { return _health; }
    /// Health = min(Health + amount, maxHealth). Safe inside physics callbacks.
    void Heal(int amount);

    std::shared_ptr<engine::Template> DeathEffect;   ///< spawned where the hero dies; may be empty
    engine::Ref<RandomAudioPlayer> hurtAudioPlayer;  ///< hurt sound, clip index 0

    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    static constexpr float kTouchSlop = 0.05f;  ///< world units: contacts begin a little before boxes overlap
    bool TouchesBody(const engine::Collider& other) const;
    engine::Routine DeathSequence();

    int _health = 0;
    engine::Ref<PlayerController> _controller;
    int _enemyLayer = -1;
    REFLECT_TYPE(PlayerHealth)
};

}  // namespace Player
