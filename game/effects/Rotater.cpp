/*
 * Adds 45 degrees times the frame's delta, so a 0.02-second frame turns it 0.9 degrees.
 */
#include "game/effects/Rotater.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(Rotater)
void Rotater::Reflect(engine::TypeBuilder<Rotater>&) {}

void Rotater::Update() {
    transform().SetLocalRotation(transform().localRotation + kDegreesPerSecond * engine::Time::deltaTime());
}
