/*
 * Registers a behaviour that logs what it collides with and destroys itself if the layer matches.
 */
#include "game/effects/DestoryOnTouch.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

REGISTER_COMPONENT(DestoryOnTouch)
void DestoryOnTouch::Reflect(engine::TypeBuilder<DestoryOnTouch>& t) {
    t.Field("destroyOnLayer", &DestoryOnTouch::destroyOnLayer);
}

void DestoryOnTouch::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider) return;
    const engine::SceneObject& other = collision.collider->sceneObject();
    engine::Log::Info("Collision with " + other.name);
    // The mask is tested against the other object, but the one destroyed is this object.
    if (destroyOnLayer.Contains(other.layer())) engine::Destroy(&sceneObject());
}
