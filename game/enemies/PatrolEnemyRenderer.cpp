/*
 * Feeds the controller's facing and hurt state to the animator, and answers hits and deaths with
 * the blink and death effect of the base class. It asks for the base EnemyController type and uses
 * nothing specific to the patrol walker.
 */
#include "game/enemies/PatrolEnemyRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyController.h"

REGISTER_COMPONENT(PatrolEnemyRenderer)
void PatrolEnemyRenderer::Reflect(engine::TypeBuilder<PatrolEnemyRenderer>& t) {
    t.Base<EnemyRenderer>();
    t.Private("_enemyController", &PatrolEnemyRenderer::_enemyController);
}

namespace {
constexpr int kRollSpeed = engine::AnimationController::StringToHash("RollSpeed");
constexpr int kIsHurt = engine::AnimationController::StringToHash("IsHurt");
}  // namespace

void PatrolEnemyRenderer::Awake() {
    EnemyRenderer::Awake();
    _enemyController = GetComponent<EnemyController>();
    if (!_enemyController)
        engine::Log::Warning("PatrolEnemyRenderer on " + sceneObject().Path() + " has no EnemyController to follow");
}

void PatrolEnemyRenderer::Update() {
    engine::AnimationController* a = animator.get();
    const EnemyController* controller = _enemyController.get();
    if (!a || !controller) return;
    // Only the facing goes in, not the body's speed: a walker at half speed gives the same value
    // as one at full speed.
    a->SetFloat(kRollSpeed, controller->facingDirection);
    // Optional in the graph: asked each frame (a lookup by id) so a graph set later still gets it.
    if (a->HasParameter(kIsHurt)) a->SetBool(kIsHurt, controller->IsHurt());
}

void PatrolEnemyRenderer::SetHurtTrigger() { StartBlink(); }

void PatrolEnemyRenderer::SetDeadTrigger(float dir) {
    StartBlink();
    SpawnDeathEffect(dir);
}
