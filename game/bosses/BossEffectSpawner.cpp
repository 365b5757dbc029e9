/*
 * Looks an effect up by name in a list filled from data and spawns its template at the entry's
 * origin, flipped in x when that origin is mirrored. One call spawns at most one effect.
 */
#include "game/bosses/BossEffectSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_STRUCT(BossEffect)
void BossEffect::Reflect(engine::TypeBuilder<BossEffect>& t) {
    t.Field("name", &BossEffect::name);
    t.Field("effect", &BossEffect::effect);
    t.Field("origin", &BossEffect::origin);
}

REGISTER_COMPONENT(BossEffectSpawner)
void BossEffectSpawner::Reflect(engine::TypeBuilder<BossEffectSpawner>& t) {
    t.Field("effects", &BossEffectSpawner::effects);
    t.Operation("Spawn", &BossEffectSpawner::Spawn);
}

void BossEffectSpawner::Spawn(const std::string& name) {
    for (const BossEffect& e : effects) {
        if (e.name != name) continue;
        if (!e.effect) {
            engine::Log::Warning("BossEffectSpawner on " + sceneObject().Path() + ": effect '" + name +
                                 "' has no template");
            // The first entry with the name settles the call; a later one of the same name is not
            // tried, even though nothing spawned.
            return;
        }
        const engine::Transform& from = e.origin ? e.origin->transform : transform();
        engine::SceneObject* spawned = engine::Spawn(e.effect, from.position(), 0);
        if (spawned && from.lossyScale().x < 0) {
            engine::Vec3 s = spawned->transform.localScale;
            // Only the sign of x changes, so the template's own proportions stay: (2, 2, 1)
            // becomes (-2, 2, 1).
            spawned->transform.SetLocalScale({-s.x, s.y, s.z});
        }
        return;
    }
    engine::Log::Warning("BossEffectSpawner on " + sceneObject().Path() + ": no effect named '" + name + "'");
}
