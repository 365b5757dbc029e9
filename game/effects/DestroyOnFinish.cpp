/*
 * Counts down by frame time; zero or less at the start means removal on the first update.
 */
#include "game/effects/DestroyOnFinish.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(DestroyOnFinish)
void DestroyOnFinish::Reflect(engine::TypeBuilder<DestroyOnFinish>& t) {
    t.Field("destoryTime", &DestroyOnFinish::destoryTime);
}

void DestroyOnFinish::Update() {
    destoryTime -= engine::Time::deltaTime();
    // The check avoids requesting destruction twice.
    if (destoryTime <= 0 && !sceneObject().IsDestroying()) engine::Destroy(&sceneObject());
}
