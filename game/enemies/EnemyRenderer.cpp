/*
 * Shows an enemy's hurt and death: a short flash made by swapping the sprite's material, an
 * animation trigger and, on death, a spawned effect. Awake remembers the normal material, which
 * Blink and OnDisable put back, so it must run before the first flash. _blinking counts the
 * flashes under way and tells OnDisable whether there is one to undo.
 */
#include "game/enemies/EnemyRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(EnemyRenderer)
void EnemyRenderer::Reflect(engine::TypeBuilder<EnemyRenderer>& t) {
    t.Field("animator", &EnemyRenderer::animator);
    t.Field("animationRootTransform", &EnemyRenderer::animationRootTransform);
    t.Field("spriteRenderer", &EnemyRenderer::spriteRenderer);
    t.Field("flashMaterial", &EnemyRenderer::flashMaterial);
    t.Field("deathEffect", &EnemyRenderer::deathEffect);
    t.Private("_normalMaterial", &EnemyRenderer::_normalMaterial);
    t.Private("_blinking", &EnemyRenderer::_blinking);
    t.Operation("SetHurtTrigger", &EnemyRenderer::SetHurtTrigger);
    t.Operation("SetDeadTrigger", &EnemyRenderer::SetDeadTrigger);
}

namespace {
// Hashed once at compile time, so setting a trigger does no string work.
constexpr int kHurtTrigger = engine::AnimationController::StringToHash("HurtTrigger");
constexpr int kDeadTrigger = engine::AnimationController::StringToHash("Dead");
}  // namespace

void EnemyRenderer::Awake() {
    if (engine::SpriteRenderer* sr = spriteRenderer.get()) _normalMaterial = sr->material;
    // A missing flash look should still read as a hit: a plain white silhouette.
    if (!flashMaterial) {
        flashMaterial = std::make_shared<engine::Material>("Flash");
        flashMaterial->name = "white flash (default)";
    }
}

void EnemyRenderer::OnDisable() {
    // Routines end with the behaviour; a flash cut short must not leave the sprite white.
    if (_blinking > 0) {
        if (engine::SpriteRenderer* sr = spriteRenderer.get()) sr->material = _normalMaterial;
        _blinking = 0;
    }
}

engine::Routine EnemyRenderer::Blink() {
    engine::SpriteRenderer* sr = spriteRenderer.get();
    if (!sr) co_return;
    ++_blinking;
    sr->material = flashMaterial;
    co_await engine::WaitForSeconds(kBlinkTime);
    // OnDisable may have reset the count to zero, and the test keeps it from going negative.
    if (_blinking > 0) --_blinking;
    // Looked up again because the sprite renderer may have gone during the wait.
    if (engine::SpriteRenderer* still = spriteRenderer.get()) still->material = _normalMaterial;
}

void EnemyRenderer::StartBlink() {
    if (spriteRenderer && isActiveAndEnabled()) StartRoutine(Blink());
}

void EnemyRenderer::SetHurtTrigger() {
    StartBlink();
    if (engine::AnimationController* a = animator.get()) a->SetTrigger(kHurtTrigger);
}

void EnemyRenderer::SetDeadTrigger(float dir) {
    // When a shield blow kills, EnemyHealth has just asked for a hurt flash as well, so two
    // flashes can overlap.
    StartBlink();
    if (engine::AnimationController* a = animator.get()) a->SetTrigger(kDeadTrigger);
    SpawnDeathEffect(dir);
}

engine::SceneObject* EnemyRenderer::SpawnDeathEffect(float dir) {
    if (!deathEffect) return nullptr;
    engine::SceneObject* effect = engine::Spawn(deathEffect, transform().position(), 0);
    // EnemyCorpse::SetSpeed multiplies its flight by this x scale, so it must be set before the
    // corpse starts: -1 sends it left, 1 right.
    if (effect) effect->transform.SetLocalScale({dir, 1, 1});
    return effect;
}
