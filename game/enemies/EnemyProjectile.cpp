#include "game/enemies/EnemyProjectile.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(EnemyProjectile)
void EnemyProjectile::Reflect(engine::TypeBuilder<EnemyProjectile>& t) {
    t.Field("destroyOnLayer", &EnemyProjectile::destroyOnLayer);
    t.Field("impactEffect", &EnemyProjectile::impactEffect);
    t.Private("_hit", &EnemyProjectile::_hit);
}

void EnemyProjectile::OnTriggerEnter(engine::Collider& other) {
    if (_hit || !destroyOnLayer.Contains(other.sceneObject().layer())) return;
    // Not destroyed here: the hero's trigger-stay of this very step must still find the shot to be hurt.
    _hit = true;
}

void EnemyProjectile::FixedUpdate() {
    if (_hit) End();
}

void EnemyProjectile::Update() {
    if (_hit) End();
}

void EnemyProjectile::End() {
    if (sceneObject().IsDestroying()) return;
    if (impactEffect) engine::Spawn(impactEffect, transform().position(), 0);
    engine::Destroy(&sceneObject());
}
