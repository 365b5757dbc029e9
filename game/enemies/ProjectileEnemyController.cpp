/*
 * Decides when to fire, works out the ballistic arc and launches the projectile. Update waits for
 * a hero in range, the warm-up and the interval, then starts LaunchSequence, which calls Launch
 * after the wind-up. Launch and CalculateLastAngle share LaunchAngle, so shot and barrel follow
 * the same formula, although lastAngle itself never feeds the launch.
 */
#include "game/enemies/ProjectileEnemyController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "game/audio/RandomAudioPlayer.h"

REGISTER_COMPONENT(ProjectileEnemyController)
void ProjectileEnemyController::Reflect(engine::TypeBuilder<ProjectileEnemyController>& t) {
    t.Base<EnemyController>();
    t.Field("projectile", &ProjectileEnemyController::projectile);
    t.Field("projectileMaxHeight", &ProjectileEnemyController::projectileMaxHeight);
    t.Field("projectileSpeed", &ProjectileEnemyController::projectileSpeed);
    t.Field("projectileLifespan", &ProjectileEnemyController::projectileLifespan);
    t.Field("generatorInterval", &ProjectileEnemyController::generatorInterval);
    t.Field("detectRange", &ProjectileEnemyController::detectRange);
    t.Field("nextGCount", &ProjectileEnemyController::nextGCount);
    t.Field("timeBeforeFire", &ProjectileEnemyController::timeBeforeFire);
    t.Field("lastAngle", &ProjectileEnemyController::lastAngle);
    t.Field("projectileSoundSource", &ProjectileEnemyController::projectileSoundSource);
    t.Private("_playerTransform", &ProjectileEnemyController::_playerTransform);
}

ProjectileEnemyController::ProjectileEnemyController() {
    facingDirection = 1;
    groundCheckDistance = 0.1f;
}

void ProjectileEnemyController::Awake() {
    EnemyController::Awake();
    _playerTransform.FindByController(runtime());
}

bool ProjectileEnemyController::HasTarget() const {
    return _playerTransform.Present() && _playerTransform.DistanceFrom(transform().position()) <= detectRange;
}

// Follows from v² = 2gh: a speed of 10 and a height of 5 give 100 * 0.5 / 5 = 10. The level reach
// is v² / g = 2h, whatever the speed.
float ProjectileEnemyController::ArcGravity(float v, float h) { return v * v * 0.5f / h; }

float ProjectileEnemyController::LaunchAngle(float v, float h, float dx, float dy) {
    const float x = std::fabs(dx);
    // Straight above or below: the formula divides zero by zero; a vertical shot is the one that can reach.
    if (x < kStraightUpBelow) return engine::math::Pi * 0.5f;
    const float g = ArcGravity(v, h);
    // Written as !(g > 0) so that NaN, from v and h both zero, is caught too; h = 0 alone gives
    // infinity and v = 0 alone gives 0.
    if (!(g > 0) || !std::isfinite(g)) return kOutOfReach;
    const float v2 = v * v;
    // With t = tan(theta), the flight path through the point is a*t² + b*t + (2*v2*dy + a) = 0,
    // and d is its discriminant. For v 10, h 5, dx 5, dy 0: a = 250, b = -1000, d = 750000.
    const float a = g * x * x;
    const float b = -2 * v2 * x;
    const float d = b * b - 4 * a * (2 * v2 * dy + a);
    // No real root means no angle reaches the point: with the same v and h, dx 12 gives 5760000 -
    // 8294400, below zero.
    if (d < 0) return kOutOfReach;
    // The plus root is the larger tangent, hence the steeper arc: (866 + 1000) * 0.5 / 250 = 3.73,
    // about 75 degrees. The minus root would give the flat 15.
    const float theta = std::atan((std::sqrt(d) - b) * 0.5f / a);
    return std::isfinite(theta) ? theta : kOutOfReach;
}

void ProjectileEnemyController::Update() {
    if (!HasTarget()) return;
    if (timeBeforeFire > 0) {
        timeBeforeFire -= engine::Time::deltaTime();
        return;
    }
    if (engine::Time::time() < nextGCount) return;
    // Counted from the decision, not from the launch, so the wind-up does not lengthen the
    // interval.
    nextGCount = engine::Time::time() + generatorInterval;
    StartRoutine(LaunchSequence());
}

engine::Routine ProjectileEnemyController::LaunchSequence() {
    // The hero's position is read after this wait, so the shot goes to where the hero is by then;
    // the range is not tested again.
    co_await engine::WaitForSeconds(kWindUp);
    // Destroying or disabling the turret ends this sequence: a turret killed in its wind-up never fires.
    if (_playerTransform.Present()) Launch(_playerTransform.Position());
}

void ProjectileEnemyController::Launch(engine::Vec3 target) {
    if (!projectile) {
        engine::Log::Warning("ProjectileEnemyController on " + sceneObject().Path() + " has no projectile to launch");
        return;
    }
    const engine::Vec3 from = transform().position();
    const float v = projectileSpeed;
    const float theta = LaunchAngle(v, projectileMaxHeight, target.x - from.x, target.y - from.y);
    engine::SceneObject* shot = engine::Spawn(projectile, from, 0);
    if (!shot) return;
    if (RandomAudioPlayer* sound = projectileSoundSource.get()) sound->PlayRandomSound();
    if (engine::Body* body = shot->GetComponent<engine::Body>()) {
        const float g = ArcGravity(v, projectileMaxHeight);
        const float worldY = engine::Physics::gravity().y;
        // Gives the shot the gravity its angle was computed for: g 10 under a world gravity of -20
        // makes a scale of 0.5.
        if (std::isfinite(g) && worldY != 0) body->SetGravityScale(-g / worldY);
        // LaunchAngle drops the sign of dx, so left or right is put back here.
        const float side = target.x < from.x ? -1.f : 1.f;
        body->AddImpulse({side * v * std::cos(theta), v * std::sin(theta)});
    } else {
        engine::Log::Warning("Projectile of " + sceneObject().Path() + " has no Body; it cannot fly");
    }
    engine::Destroy(shot, projectileLifespan);
}

void ProjectileEnemyController::CalculateLastAngle() {
    if (!_playerTransform.Present()) return;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 hero = _playerTransform.Position();
    const float theta = LaunchAngle(projectileSpeed, projectileMaxHeight, hero.x - from.x, hero.y - from.y);
    const float degrees = theta * engine::math::Rad2Deg;
    // Mirrors the angle for a hero on the left: 75 becomes 105, which a lastAngle of 90 reaches in
    // two calls, 100 and then 105.
    const float target = hero.x < from.x ? 180 - degrees : degrees;
    lastAngle = engine::math::MoveTowards(lastAngle, target, kMaxTurn);
}
