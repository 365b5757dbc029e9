#pragma once
// The patrol walker's presentation: every frame the animator's "RollSpeed" follows the walker's facing
// (+1 right, -1 left), and "IsHurt" its hurt period when the graph has that bool. A hit only flashes; a death
// flashes and leaves the corpse, with no animator trigger.
#include "game/enemies/EnemyRenderer.h"

class EnemyController;

class PatrolEnemyRenderer : public EnemyRenderer {
public:
    /// Base waking, then finds the EnemyController on this object.
    void Awake() override;
    void Update() override;
    /// Flashes only. May run inside a physics callback.
    void SetHurtTrigger() override;
    /// Flashes and spawns the death effect mirrored by dir; no trigger. May run inside a physics callback.
    void SetDeadTrigger(float dir) override;

private:
    engine::Ref<EnemyController> _enemyController;

    REFLECT_TYPE(PatrolEnemyRenderer)
};
