/*
 * Turns the melee controller's state into visuals. Awake looks up the controller and the health on
 * the same object, and Update copies speed, hurt flag and facing across. Attack runs the other
 * way: the controller's strike calls it, and it passes only while the health reports the enemy
 * alive.
 */
#include "game/enemies/MeleeEnemyRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/MeleeEnemyController.h"

REGISTER_COMPONENT(MeleeEnemyRenderer)
void MeleeEnemyRenderer::Reflect(engine::TypeBuilder<MeleeEnemyRenderer>& t) {
    t.Base<EnemyRenderer>();
    t.Private("_enemyController", &MeleeEnemyRenderer::_enemyController);
    t.Private("_enemyHealth", &MeleeEnemyRenderer::_enemyHealth);
    t.Operation("Attack", &MeleeEnemyRenderer::Attack);
}

namespace {
constexpr int kSpeed = engine::AnimationController::StringToHash("Speed");
constexpr int kIsHurt = engine::AnimationController::StringToHash("IsHurt");
constexpr int kAttack = engine::AnimationController::StringToHash("Attack");
}  // namespace

void MeleeEnemyRenderer::Awake() {
    EnemyRenderer::Awake();
    _enemyController = GetComponent<MeleeEnemyController>();
    _enemyHealth = GetComponent<EnemyHealth>();
    // A missing controller is only reported; Update then returns at once and leaves the visuals as
    // they are.
    if (!_enemyController)
        engine::Log::Warning("MeleeEnemyRenderer on " + sceneObject().Path() +
                             " has no MeleeEnemyController to follow");
}

void MeleeEnemyRenderer::Update() {
    const MeleeEnemyController* controller = _enemyController.get();
    if (!controller) return;
    if (engine::AnimationController* a = animator.get()) {
        a->SetFloat(kSpeed, controller->CurrentSpeed());
        a->SetBool(kIsHurt, controller->IsHurt());
    }
    // The facing itself is the x scale, so -1 flips the art. This stands apart from the animator
    // block, so the root is mirrored even without an animator.
    if (engine::SceneObject* root = animationRootTransform.get())
        root->transform.SetLocalScale({controller->facingDirection, 1, 1});
}

void MeleeEnemyRenderer::Attack() {
    const EnemyHealth* health = _enemyHealth.get();
    // A missing EnemyHealth counts as dead, so without one the strike is not animated.
    if (!health || !health->IsAlive()) return;
    if (engine::AnimationController* a = animator.get()) a->SetTrigger(kAttack);
}
