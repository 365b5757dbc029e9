/*
 * Update polls the controller and copies what it finds onto the animator and the visual root,
 * while Attack, Recover and SetDeadTrigger act once when called. All of this depends on the
 * references Awake collects, and each is tested before use, so a missing animator makes the
 * commands do nothing and the queries answer false. isAttacking and isRecovering read layer 0 of
 * the graph itself, so they tell what is really playing, not what was last requested.
 */
#include "game/enemies/SpecialEnemyRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/SpecialEnemyController.h"

REGISTER_COMPONENT(SpecialEnemyRenderer)
void SpecialEnemyRenderer::Reflect(engine::TypeBuilder<SpecialEnemyRenderer>& t) {
    t.Base<EnemyRenderer>();
    t.Private("_enemyController", &SpecialEnemyRenderer::_enemyController);
    t.Private("_enemyHealth", &SpecialEnemyRenderer::_enemyHealth);
    t.Operation("Attack", &SpecialEnemyRenderer::Attack);
    t.Operation("Recover", &SpecialEnemyRenderer::Recover);
}

namespace {
constexpr int kIsHurt = engine::AnimationController::StringToHash("IsHurt");
constexpr int kSpeed = engine::AnimationController::StringToHash("Speed");
// The trigger and the state below share the text "Attack" and so the same hash, but one names a
// parameter and the other a state; renaming either in the graph affects only its own constant.
constexpr int kAttack = engine::AnimationController::StringToHash("Attack");
constexpr int kAttackState = engine::AnimationController::StringToHash("Attack");
constexpr int kRecoverState = engine::AnimationController::StringToHash("Recover");
}  // namespace

void SpecialEnemyRenderer::Awake() {
    EnemyRenderer::Awake();
    _enemyController = GetComponent<SpecialEnemyController>();
    _enemyHealth = GetComponent<EnemyHealth>();
    if (!_enemyController)
        engine::Log::Warning("SpecialEnemyRenderer on " + sceneObject().Path() +
                             " has no SpecialEnemyController to follow");
}

void SpecialEnemyRenderer::Update() {
    const SpecialEnemyController* controller = _enemyController.get();
    if (!controller) return;
    if (engine::AnimationController* a = animator.get()) {
        a->SetBool(kIsHurt, controller->IsHurt());
        // Optional in the graph: asked each frame (a lookup by id) so a graph set later still gets it.
        if (a->HasParameter(kSpeed)) a->SetFloat(kSpeed, controller->CurrentSpeed());
    }
    // The facing is used directly as the x scale: 1 leaves the art as drawn and -1 mirrors it.
    if (engine::SceneObject* root = animationRootTransform.get())
        root->transform.SetLocalScale({controller->facingDirection, 1, 1});
}

// A blow with dir 1 reaches the base class as -1.
void SpecialEnemyRenderer::SetDeadTrigger(float dir) { EnemyRenderer::SetDeadTrigger(-dir); }

void SpecialEnemyRenderer::Attack() {
    const EnemyHealth* health = _enemyHealth.get();
    if (!health || !health->IsAlive()) return;
    if (engine::AnimationController* a = animator.get()) a->SetTrigger(kAttack);
}

bool SpecialEnemyRenderer::isAttacking() {
    engine::AnimationController* a = animator.get();
    return a && a->GetCurrentStateInfo(0).IsName(kAttackState);
}

bool SpecialEnemyRenderer::isRecovering() {
    engine::AnimationController* a = animator.get();
    return a && a->GetCurrentStateInfo(0).IsName(kRecoverState);
}

// Unlike Attack, this does not ask whether the enemy is alive.
void SpecialEnemyRenderer::Recover() {
    if (engine::AnimationController* a = animator.get()) a->Play(kRecoverState, 0);
}
