#pragma once
// The melee walker's presentation: every frame the animator's "Speed" follows the walker's horizontal speed
// and "IsHurt" its hurt period, and the visual root is mirrored to its facing (art faces right). Its
// controller calls Attack when it strikes; the strike clip switches the strike box on and off.
#include "game/enemies/EnemyRenderer.h"

class EnemyHealth;
class MeleeEnemyController;

class MeleeEnemyRenderer : public EnemyRenderer {
public:
    /// Base waking, then finds the controller and the EnemyHealth on this object.
    void Awake() override;
    void Update() override;
    /// Sets "Attack" while the enemy lives; a dead walker strikes no more. May run inside a physics step.
    void Attack();

private:
    engine::Ref<MeleeEnemyController> _enemyController;
    engine::Ref<EnemyHealth> _enemyHealth;

    REFLECT_TYPE(MeleeEnemyRenderer)
};
