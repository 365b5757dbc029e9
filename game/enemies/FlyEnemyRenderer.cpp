/*
 * Copies the controller's state into the visuals once per frame: facingDirection becomes the
 * root's mirroring and HasTarget() becomes an animator bool. It only reads the controller, and
 * each output is skipped on its own when its target is missing.
 */
#include "game/enemies/FlyEnemyRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/FlyEnemyController.h"

REGISTER_COMPONENT(FlyEnemyRenderer)
void FlyEnemyRenderer::Reflect(engine::TypeBuilder<FlyEnemyRenderer>& t) {
    t.Base<EnemyRenderer>();
    t.Private("_enemyController", &FlyEnemyRenderer::_enemyController);
}

namespace {
constexpr int kHasTarget = engine::AnimationController::StringToHash("HasTarget");
}  // namespace

void FlyEnemyRenderer::Awake() {
    EnemyRenderer::Awake();
    _enemyController = GetComponent<EnemyController>();
    // Looked up separately because facing needs only the base controller, while HasTarget() exists
    // on the flyer alone.
    _flyController = GetComponent<FlyEnemyController>();
    if (!_enemyController)
        engine::Log::Warning("FlyEnemyRenderer on " + sceneObject().Path() + " has no EnemyController to follow");
}

void FlyEnemyRenderer::Update() {
    const EnemyController* controller = _enemyController.get();
    if (!controller) return;
    // Facing right (1) gives an x scale of -1, and facing left (-1) gives 1; y and z are reset to
    // 1 as well.
    if (engine::SceneObject* root = animationRootTransform.get())
        root->transform.SetLocalScale({-controller->facingDirection, 1, 1});
    engine::AnimationController* a = animator.get();
    // Optional in the graph: asked each frame (a lookup by id) so a graph set later still gets it.
    if (a && _flyController && a->HasParameter(kHasTarget)) a->SetBool(kHasTarget, _flyController->HasTarget());
}
