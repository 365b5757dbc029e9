#include "game/enemies/PatrolEnemyController.h"

#include "engine/core/Time.h"
#include "engine/physics/Body.h"

REGISTER_COMPONENT(PatrolEnemyController)
void PatrolEnemyController::Reflect(engine::TypeBuilder<PatrolEnemyController>& t) {
    t.Base<EnemyController>();
    t.Field("moveSpeed", &PatrolEnemyController::moveSpeed);
}

PatrolEnemyController::PatrolEnemyController() {
    facingDirection = 1;
    groundCheckDistance = 0.1f;
}

void PatrolEnemyController::FixedUpdate() {
    EnemyController::FixedUpdate();
    const float lookAhead = moveSpeed * engine::Time::fixedDeltaTime() + kLookAhead;
    GatherSensing(lookAhead);
    IsGround = GroundCheck();
    if (IsHurt()) return;  // the knock-off velocity, gravity and contacts move it alone
    engine::Body* body = _body.get();
    if (!body) return;
    const float vx = body->velocity().x;
    body->AddImpulse({(facingDirection * moveSpeed - vx) * kSteering, 0});
    // The turn shows from the next step's impulse; an airborne walker keeps its facing.
    if (IsGround && CheckForObstacle(lookAhead)) facingDirection = -facingDirection;
}
