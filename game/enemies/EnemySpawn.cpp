/*
 * Polls once per frame, with an empty enemyClone as the signal to spawn; the first failure latches
 * _warned, and nothing here clears it, so the spawner then stays idle.
 */
#include "game/enemies/EnemySpawn.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(EnemySpawn)
void EnemySpawn::Reflect(engine::TypeBuilder<EnemySpawn>& t) {
    t.Field("enemy", &EnemySpawn::enemy);
    t.Field("enemyClone", &EnemySpawn::enemyClone);
}

void EnemySpawn::Update() {
    if (enemyClone || _warned) return;
    if (!enemy) {
        engine::Log::Warning("EnemySpawn on " + sceneObject().Path() + " has no enemy template");
        _warned = true;
        return;
    }
    // The result goes straight into enemyClone, so a successful spawn blocks the next frame's.
    enemyClone = engine::Spawn(enemy, transform().position(), transform().rotation());
    if (!enemyClone) {
        engine::Log::Warning("EnemySpawn on " + sceneObject().Path() + " could not spawn its enemy; it stops trying");
        _warned = true;
    }
}
