/*
 * Asks the controller to bring its aim up to date once per Update and copies the result to the
 * barrel, so the turning pace depends on how often this Update runs. Hits and deaths use the blink
 * and death effect of the base class.
 */
#include "game/enemies/ProjectileEnemyRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/ProjectileEnemyController.h"

REGISTER_COMPONENT(ProjectileEnemyRenderer)
void ProjectileEnemyRenderer::Reflect(engine::TypeBuilder<ProjectileEnemyRenderer>& t) {
    t.Base<EnemyRenderer>();
    t.Field("rotationOffest", &ProjectileEnemyRenderer::rotationOffest);
    t.Private("_enemyController", &ProjectileEnemyRenderer::_enemyController);
}

void ProjectileEnemyRenderer::Awake() {
    EnemyRenderer::Awake();
    _enemyController = GetComponent<ProjectileEnemyController>();
    if (!_enemyController)
        engine::Log::Warning("ProjectileEnemyRenderer on " + sceneObject().Path() +
                             " has no ProjectileEnemyController to follow");
}

void ProjectileEnemyRenderer::Update() {
    ProjectileEnemyController* controller = _enemyController.get();
    engine::SpriteRenderer* barrel = spriteRenderer.get();
    // A dead turret's controller is switched off: its barrel stops where it was.
    if (!controller || !barrel || !controller->enabled()) return;
    // Must come before lastAngle is read, or the barrel would show the aim of the frame before.
    controller->CalculateLastAngle();
    // An aim of 90 with an offset of -90 gives a local rotation of 0.
    barrel->transform().localRotation = controller->lastAngle + rotationOffest;
}

void ProjectileEnemyRenderer::SetHurtTrigger() { StartBlink(); }

void ProjectileEnemyRenderer::SetDeadTrigger(float dir) {
    StartBlink();
    SpawnDeathEffect(dir);
}
