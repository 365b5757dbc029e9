/*
 * Flies by stepping the transform in FixedUpdate after the base enemy's own step, while a delayed
 * Destroy requested in Start sets the end of the flight.
 */
#include "game/bosses/GhostBlockSpikeController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"

REGISTER_COMPONENT(GhostBlockSpikeController)

void GhostBlockSpikeController::Reflect(engine::TypeBuilder<GhostBlockSpikeController>& t) {
    t.Base<EnemyController>();
    t.Field("moveSpeed", &GhostBlockSpikeController::moveSpeed);
    t.Field("lifeTime", &GhostBlockSpikeController::lifeTime);
}

GhostBlockSpikeController::GhostBlockSpikeController() {
    facingDirection = 1;
    groundCheckDistance = 0.1f;
}

void GhostBlockSpikeController::Awake() {
    // The base runs first; `_body` is inherited and read only afterwards.
    EnemyController::Awake();
    // The transform is moved, not the body: a body left to gravity would drag the spike down.
    if (engine::Body* body = _body.get()) body->SetGravityScale(0);
}

void GhostBlockSpikeController::Start() {
    if (lifeTime > 0) engine::Destroy(&sceneObject(), lifeTime);
}

void GhostBlockSpikeController::FixedUpdate() {
    EnemyController::FixedUpdate();
    engine::Transform& t = transform();
    const engine::Vec3 p = t.position();
    // The step follows the current rotation, so turning the spike bends its path. At speed 3 and a
    // fixed step of 0.02 it moves 0.06 units; z is kept.
    const engine::Vec2 right = t.right();
    const float step = moveSpeed * engine::Time::fixedDeltaTime();
    t.SetPosition(engine::Vec3{p.x + right.x * step, p.y + right.y * step, p.z});
}
