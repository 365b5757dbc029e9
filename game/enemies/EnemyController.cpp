/*
 * Gives an enemy its knock-back and its sense of ground, walls and ledges. GatherSensing collects
 * the surroundings once for an area around the collider; GroundCheck and CheckForObstacle then
 * cast through that shared _sensing query. Both take their bounds from SensingBounds, so the casts
 * start from the box the area was built around.
 */
#include "game/enemies/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

REGISTER_COMPONENT(EnemyController)
void EnemyController::Reflect(engine::TypeBuilder<EnemyController>& t) {
    t.Field("IsGround", &EnemyController::IsGround);
    t.Field("facingDirection", &EnemyController::facingDirection);
    t.Field("knockOffTime", &EnemyController::knockOffTime);
    t.Field("groundCheckDistance", &EnemyController::groundCheckDistance);
    t.Field("knockOffSpeed", &EnemyController::knockOffSpeed);
    t.Private("_body", &EnemyController::_body);
    t.Private("m_Collider", &EnemyController::m_Collider);
    t.Private("_obstacleLayer", &EnemyController::_obstacleLayer);
    t.Private("_wallLayer", &EnemyController::_wallLayer);
    t.Private("_knockCounter", &EnemyController::_knockCounter);
}

namespace {
// The ledge probe: a small circle dropped from the leading edge.
constexpr float kLedgeProbeRadius = 0.1f;
// The wall probe is the collider's box shrunk on each axis, so the floor under it never counts as a wall.
constexpr float kWallProbeShrink = 0.2f;
// How far below the bounds the ledge probe reaches.
constexpr float kLedgeProbeReach = 0.2f;
// Room around the sensing casts in the area gathered for them, for the casts' own rounding.
constexpr float kSensingSlack = 0.05f;
}  // namespace

void EnemyController::Awake() {
    _body = GetComponent<engine::Body>();
    m_Collider = GetComponent<engine::Collider>();
    if (!_body) engine::Log::Warning("EnemyController on " + sceneObject().Path() + " has no Body; it cannot move");
    if (!m_Collider)
        engine::Log::Warning("EnemyController on " + sceneObject().Path() + " has no collider; it senses nothing");
    // Platform counts as footing for the ground and ledge probes but is absent from the wall mask,
    // so a platform ahead does not block the way.
    _obstacleLayer = engine::LayerMask::GetMask({"Ground", "Platform", "Wall"});
    _wallLayer = engine::LayerMask::GetMask({"Ground", "Wall"});
    _physics = runtime().GetSystem<engine::PhysicsSystem>();
}

void EnemyController::FixedUpdate() {
    // The last step can take the counter slightly below zero, where it then stays until the next
    // KnockOff.
    if (_knockCounter > 0) _knockCounter -= engine::Time::fixedDeltaTime();
}

// Restarts the counter even without a body. The velocity is replaced, not added to, and scaled per
// axis: direction (-1, 1) with knockOffSpeed (3, 2) gives (-3, 2).
void EnemyController::KnockOff(engine::Vec2 direction) {
    _knockCounter = knockOffTime;
    if (engine::Body* body = _body.get())
        body->SetVelocity({direction.x * knockOffSpeed.x, direction.y * knockOffSpeed.y});
}

void EnemyController::GatherSensing(float forwardDistance) {
    const engine::Collider* collider = m_Collider.get();
    // Cleared first, so that after an early return SensingBounds falls back to the collider's live
    // bounds.
    _sensedCollider = nullptr;
    if (!collider || !_physics) return;
    const engine::Bounds b = collider->bounds();
    // The ground ray, the wall box swept ahead and the ledge circle dropped at the leading edge.
    const float below = std::max(std::fabs(groundCheckDistance), kLedgeProbeReach + kLedgeProbeRadius) + kSensingSlack;
    const float side = kLedgeProbeRadius + kSensingSlack;
    const float ahead = std::max(forwardDistance, 0.f);
    // The area is lengthened by forwardDistance only on the facing side, so it fits a later check
    // made with the same facing and no greater distance.
    const engine::Vec2 min{b.min().x - side - (facingDirection < 0 ? ahead : 0.f), b.min().y - below};
    const engine::Vec2 max{b.max().x + side + (facingDirection > 0 ? ahead : 0.f),
                           b.max().y + std::fabs(groundCheckDistance) + kSensingSlack};
    _sensing.Gather(*_physics, min, max);
    _sensedCollider = collider;
    _sensedBounds = b;
}

engine::Bounds EnemyController::SensingBounds(const engine::Collider& collider) const {
    // The stored bounds serve only while the gathered area is current and belongs to this same
    // collider.
    return _sensing.current() && &collider == _sensedCollider ? _sensedBounds : collider.bounds();
}

bool EnemyController::GroundCheck() const {
    const engine::Collider* collider = m_Collider.get();
    if (!collider) return false;
    const engine::Bounds b = SensingBounds(*collider);
    // The ray starts above the feet and ends equally far below: with the bottom at y 2 and a
    // groundCheckDistance of 0.1 it runs from 2.1 to 1.9.
    const engine::Vec2 origin{b.center.x, b.center.y - b.extents.y + groundCheckDistance};
    return _sensing.Raycast(origin, {0, -1}, 2 * groundCheckDistance, _obstacleLayer).hit;
}

// True means the way is blocked, either by a wall ahead or by missing footing at the leading edge.
// Without a collider it reports a clear way.
bool EnemyController::CheckForObstacle(float forwardDistance) const {
    const engine::Collider* collider = m_Collider.get();
    if (!collider) return false;
    const engine::Bounds b = SensingBounds(*collider);
    // The shrink is split between both sides: a 1 by 2 box becomes 0.8 by 1.8, leaving its lower
    // edge 0.1 above the feet.
    const engine::Vec2 probe{b.size().x - kWallProbeShrink, b.size().y - kWallProbeShrink};
    if (_sensing.BoxCast(b.center, probe, 0, {facingDirection, 0}, forwardDistance, _wallLayer)) return true;
    const engine::Vec2 edge{b.center.x + facingDirection * b.extents.x, b.center.y};
    // Dropped from mid-height at the current leading edge, regardless of forwardDistance; hitting
    // nothing means a ledge.
    return !_sensing.CircleCast(edge, kLedgeProbeRadius, {0, -1}, b.extents.y + kLedgeProbeReach, _obstacleLayer);
}
