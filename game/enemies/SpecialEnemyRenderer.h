#pragma once
// The shield brute's presentation: every frame the animator's "IsHurt" follows the hurt period (and
// "Speed" the walking speed, when the graph has it), and the visual root is mirrored to its facing (art
// faces right). The controller asks the graph whether it is in "Attack" or "Recover" on layer 0, sets
// "Attack" and jumps to "Recover". Its death effect flies towards the blow, not away from it.
#include "game/enemies/EnemyRenderer.h"

class EnemyHealth;
class SpecialEnemyController;

class SpecialEnemyRenderer : public EnemyRenderer {
public:
    /// Base waking, then finds the controller and the EnemyHealth on this object.
    void Awake() override;
    void Update() override;
    /// The base death handling with the blow's direction reversed. May run inside a physics callback.
    void SetDeadTrigger(float dir) override;

    /// Sets "Attack" while the enemy lives.
    void Attack();
    /// Layer 0 plays "Attack".
    bool isAttacking();
    /// Layer 0 plays "Recover".
    bool isRecovering();
    /// Jumps straight to "Recover".
    void Recover();

private:
    engine::Ref<SpecialEnemyController> _enemyController;
    engine::Ref<EnemyHealth> _enemyHealth;

    REFLECT_TYPE(SpecialEnemyRenderer)
};
