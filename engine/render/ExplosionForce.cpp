/*
 * Reads its tunable fields through reflection and, on an explosion, asks the runtime for the
 * SpriteShatter objects and passes the push to those already shattered. An object without a
 * runtime does nothing, and AddExplosion works out each push.
 */
#include "engine/render/ExplosionForce.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteShatter.h"

namespace engine {

REGISTER_COMPONENT(ExplosionForce)

void ExplosionForce::Reflect(TypeBuilder<ExplosionForce>& t) {
    t.Field("force", &ExplosionForce::force);
    t.Field("radius", &ExplosionForce::radius);
    t.Field("upwardsModifier", &ExplosionForce::upwardsModifier);
}

void ExplosionForce::DoExplosion(Vec2 position) {
    Runtime* rt = sceneObject().runtime();
    if (!rt) return;
    std::vector<SpriteShatter*> shatters;
    rt->FindObjectsOfType(shatters);
    for (SpriteShatter* s : shatters)
        if (s->shattered()) s->AddExplosion(position, force, radius, upwardsModifier);
}

}  // namespace engine
