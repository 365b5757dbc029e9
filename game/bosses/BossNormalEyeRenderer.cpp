/*
 * Swaps the materials of the eye's sprites for the flash and back. Awake saves each sprite's
 * material, Blink swaps them all and waits, and Restore puts the saved ones back by index. The
 * _blinking count of flashes under way tells OnDisable whether one was cut off and has to be
 * undone at once.
 */
#include "game/bosses/BossNormalEyeRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(BossNormalEyeRenderer)
void BossNormalEyeRenderer::Reflect(engine::TypeBuilder<BossNormalEyeRenderer>& t) {
    t.Base<EnemyRenderer>();
    t.Field("eyes", &BossNormalEyeRenderer::eyes);
    t.Private("_normalMaterials", &BossNormalEyeRenderer::_normalMaterials);
    t.Operation("BlinkOnCall", &BossNormalEyeRenderer::BlinkOnCall);
}

void BossNormalEyeRenderer::Awake() {
    // The base only flashes when it has a sprite; the eye's first one stands for all of them.
    if (!spriteRenderer)
        for (const auto& eye : eyes)
            if (eye) {
                spriteRenderer = eye;
                break;
            }
    // Runs after the choice above, so the base wakes with a sprite already set.
    EnemyRenderer::Awake();
    _normalMaterials.clear();
    // An empty entry still gets a null slot, which keeps the indexes in step with eyes.
    for (const auto& eye : eyes) _normalMaterials.push_back(eye ? eye->material : nullptr);
}

void BossNormalEyeRenderer::OnDisable() {
    if (_blinking > 0) Restore();
    _blinking = 0;
}

void BossNormalEyeRenderer::Restore() {
    for (size_t i = 0; i < eyes.size() && i < _normalMaterials.size(); ++i)
        if (engine::SpriteRenderer* sr = eyes[i].get()) sr->material = _normalMaterials[i];
}

engine::Routine BossNormalEyeRenderer::Blink() {
    ++_blinking;
    for (const auto& eye : eyes)
        if (engine::SpriteRenderer* sr = eye.get()) sr->material = flashMaterial;
    co_await engine::WaitForSeconds(kBlinkTime);
    // OnDisable may have zeroed the count during the wait; the check keeps it from going negative.
    if (_blinking > 0) --_blinking;
    Restore();
}

void BossNormalEyeRenderer::BlinkOnCall() {
    if (isActiveAndEnabled()) StartRoutine(Blink());
}
