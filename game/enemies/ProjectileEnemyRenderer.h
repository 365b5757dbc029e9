#pragma once
// The turret's presentation: every frame it turns the barrel (the object of its sprite renderer, a child, so
// the turret's body never turns) to the controller's aim plus rotationOffest. A hit only flashes; a death
// flashes and leaves the death effect, with no animator trigger.
#include "game/enemies/EnemyRenderer.h"

class ProjectileEnemyController;

class ProjectileEnemyRenderer : public EnemyRenderer {
public:
    float rotationOffest = 0;  ///< degrees added to the aim: -90 for a barrel drawn pointing up

    /// Base waking, then finds the ProjectileEnemyController on this object.
    void Awake() override;
    void Update() override;
    /// Flashes only. May run inside a physics callback.
    void SetHurtTrigger() override;
    /// Flashes and spawns the death effect mirrored by dir; no trigger. May run inside a physics callback.
    void SetDeadTrigger(float dir) override;

private:
    engine::Ref<ProjectileEnemyController> _enemyController;

    REFLECT_TYPE(ProjectileEnemyRenderer)
};
