/*
 * Spawns the blast template at the world position of the origin, or of this object when none is
 * set, and flips the new root in x when that transform is mirrored.
 */
#include "game/bosses/BladeBlastSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(BladeBlastSpawner)
void BladeBlastSpawner::Reflect(engine::TypeBuilder<BladeBlastSpawner>& t) {
    t.Field("blast", &BladeBlastSpawner::blast);
    t.Field("origin", &BladeBlastSpawner::origin);
    t.Operation("Blast", &BladeBlastSpawner::Blast);
}

void BladeBlastSpawner::Blast() {
    if (!blast) {
        engine::Log::Warning("BladeBlastSpawner on " + sceneObject().Path() + " has no blast to set off");
        return;
    }
    const engine::Transform& from = origin ? origin->transform : transform();
    engine::SceneObject* spawned = engine::Spawn(blast, from.position(), 0);
    // Negating keeps the template's own size: a root scale of 1.5 becomes -1.5.
    if (spawned && from.lossyScale().x < 0) spawned->transform.localScale.x = -spawned->transform.localScale.x;
}
