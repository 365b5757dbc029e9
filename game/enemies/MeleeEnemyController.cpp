/*
 * Each physics step senses the ground and then runs a cycle of Walk and Idle, with one countdown,
 * timeCounter, serving whichever state is current. The reach test comes after the state switch, so
 * a hero in reach cuts a walk or pause short through Strike. Strike pushes the attack to the
 * renderer, while the renderer reads speed, facing and hurt state back from here.
 */
#include "game/enemies/MeleeEnemyController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "game/enemies/MeleeEnemyRenderer.h"

REGISTER_COMPONENT(MeleeEnemyController)
void MeleeEnemyController::Reflect(engine::TypeBuilder<MeleeEnemyController>& t) {
    t.Base<EnemyController>();
    t.Field("moveSpeed", &MeleeEnemyController::moveSpeed);
    t.Field("detectRange", &MeleeEnemyController::detectRange);
    t.Field("state", &MeleeEnemyController::state);
    t.Field("timeCounter", &MeleeEnemyController::timeCounter);
    t.Private("_renderer", &MeleeEnemyController::_renderer);
    t.Private("_playerTransform", &MeleeEnemyController::_playerTransform);
}

MeleeEnemyController::MeleeEnemyController() {
    facingDirection = 1;
    groundCheckDistance = 0.1f;
}

void MeleeEnemyController::Awake() {
    EnemyController::Awake();
    _playerTransform.FindByController(runtime());
    _renderer = GetComponent<MeleeEnemyRenderer>();
}

float MeleeEnemyController::CurrentSpeed() const {
    const engine::Body* body = _body.get();
    return body ? std::fabs(body->velocity().x) : 0.f;
}

bool MeleeEnemyController::HasTarget() const {
    return _playerTransform.Present() &&
           _playerTransform.GapTo(m_Collider.get(), transform().position()) <= detectRange;
}

void MeleeEnemyController::FixedUpdate() {
    EnemyController::FixedUpdate();
    const float dt = engine::Time::fixedDeltaTime();
    GatherSensing(moveSpeed * dt + kLookAhead);
    IsGround = GroundCheck();
    // While hurt, the step ends here: timeCounter stands still, and no steering or braking works
    // against the knock-off.
    if (IsHurt()) return;
    engine::Body* body = _body.get();
    const float vx = body ? body->velocity().x : 0.f;
    switch (state) {
        case MeleeEnemyState::Idle:
        case MeleeEnemyState::Attack:
            // Only Idle brakes here, in one step for a body of unit mass; Attack shares just the
            // countdown, since Strike has already braked.
            if (state == MeleeEnemyState::Idle && body) body->AddImpulse({-vx, 0});
            if (timeCounter > 0) {
                timeCounter -= dt;
            } else {
                timeCounter = kWalkTime;
                state = MeleeEnemyState::Walk;
            }
            break;
        case MeleeEnemyState::Walk:
            // From rest, facing right with moveSpeed 3, the impulse is (3 - 0) * 0.25 = 0.75; at
            // speed 0.75 the next one is 0.5625, so the walk speeds up smoothly.
            if (body) body->AddImpulse({(facingDirection * moveSpeed - vx) * kSteering, 0});
            if (IsGround && CheckForObstacle(moveSpeed * dt + kLookAhead)) facingDirection = -facingDirection;
            if (timeCounter > 0) {
                timeCounter -= dt;
            } else {
                timeCounter = engine::Random::Range(kPauseMin, kPauseMax);
                state = MeleeEnemyState::Idle;
            }
            break;
        default: engine::Log::Error("Unknown State!"); break;
    }
    // A strike whose time has run out became Walk in the switch above, so with the hero still in
    // reach the next strike starts in this same step.
    if (state == MeleeEnemyState::Attack) return;
    if (HasTarget()) Strike();
}

void MeleeEnemyController::Strike() {
    facingDirection = _playerTransform.Position().x - transform().position().x >= 0 ? 1.f : -1.f;
    if (MeleeEnemyRenderer* renderer = _renderer.get()) renderer->Attack();
    if (engine::Body* body = _body.get()) body->AddImpulse({-body->velocity().x, 0});
    state = MeleeEnemyState::Attack;
    timeCounter = kStrikeTime;
}

void MeleeEnemyController::KnockOff(engine::Vec2 direction) {
    EnemyController::KnockOff(direction);
    facingDirection = direction.x >= 0 ? -1.f : 1.f;  // face the attacker
    state = MeleeEnemyState::Idle;
    // With no time left, the first step after the hurt period goes from Idle to Walk, and can
    // strike at once.
    timeCounter = 0;
}
