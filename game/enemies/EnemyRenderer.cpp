#include "game/enemies/EnemyRenderer.h"

#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(EnemyRenderer)
void EnemyRenderer::Reflect(engine::TypeBuilder<EnemyRenderer>& t) {
    t.Field("deathEffect", &EnemyRenderer::deathEffect);
    t.Operation("SetHurtTrigger", &EnemyRenderer::SetHurtTrigger);
    t.Operation("SetDeadTrigger", &EnemyRenderer::SetDeadTrigger);
}

void EnemyRenderer::SetHurtTrigger() {}

void EnemyRenderer::SetDeadTrigger(float dir) {
    if (!deathEffect) return;
    engine::SceneObject* effect = engine::Spawn(deathEffect, transform().position(), 0);
    if (effect) effect->transform.localScale = {dir, 1, 1};
}
