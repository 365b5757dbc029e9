/*
 * Steers the flyer by picking a wanted direction each physics step and nudging the body's velocity
 * towards it. The base step runs first and a hurt flyer stops there; otherwise detectFlag is
 * refreshed, and it decides between homing on the hero and returning to _spawnPosition. Both
 * branches set facingDirection, which is kept while the flyer rests at home.
 */
#include "game/enemies/FlyEnemyController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"

REGISTER_COMPONENT(FlyEnemyController)
void FlyEnemyController::Reflect(engine::TypeBuilder<FlyEnemyController>& t) {
    t.Base<EnemyController>();
    t.Field("moveSpeed", &FlyEnemyController::moveSpeed);
    t.Field("swingSpeed", &FlyEnemyController::swingSpeed);
    t.Field("detectRange", &FlyEnemyController::detectRange);
    t.Private("_playerTransform", &FlyEnemyController::_playerTransform);
    t.Private("_spawnPosition", &FlyEnemyController::_spawnPosition);
    t.Private("_randomSwingOffset", &FlyEnemyController::_randomSwingOffset);
    t.Private("detectFlag", &FlyEnemyController::detectFlag);
}

namespace {
// The swing's angular speed, radians per second of game time.
constexpr float kSwingRate = 2;
// Ten radians exceed a full turn (about 6.28), so the offset can start the swing at any point of
// its cycle.
constexpr float kSwingPhaseMax = 10;

// Unit vector in the xy plane, or zero when the points nearly coincide, which avoids dividing by a
// length near zero.
engine::Vec2 Direction(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec2 d = (to - from).xy();
    const float length = d.Length();
    return length > 1e-5f ? d / length : engine::Vec2{};
}
}  // namespace

FlyEnemyController::FlyEnemyController() {
    facingDirection = 1;
    groundCheckDistance = 0.1f;
}

void FlyEnemyController::Awake() {
    EnemyController::Awake();
    if (!_playerTransform.FindByTag(runtime()))
        engine::Log::Warning("FlyEnemyController on " + sceneObject().Path() +
                             " found no object tagged Player; it stays home");
    _randomSwingOffset = engine::Random::Range(0.f, kSwingPhaseMax);
    _spawnPosition = transform().position();
}

void FlyEnemyController::FixedUpdate() {
    EnemyController::FixedUpdate();
    // A hurt flyer isn't steered, and detectFlag keeps its value from the last step that got past
    // this point.
    if (IsHurt()) return;
    engine::Body* body = _body.get();
    const engine::Vec3 here = transform().position();
    // The target is tested before its health is read: a missing or vanished hero sends the flyer home.
    detectFlag = _playerTransform.Present() && _playerTransform.DistanceFrom(here) <= detectRange;

    engine::Vec2 d;
    if (HasTarget() && _playerTransform.Alive()) {
        const engine::Vec3 hero = _playerTransform.Position();
        d = Direction(here, hero);
        const float swing = std::sin(kSwingRate * engine::Time::time() + _randomSwingOffset);
        facingDirection = d.x < 0 ? -1.f : 1.f;
        // On top of the hero the wanted velocity becomes zero, so the flyer brakes. Elsewhere the
        // swing joins the direction before moveSpeed scales it: with both speeds at 3 it adds up
        // to 9 units per second vertically.
        if ((hero - here).Length() <= kArrived) d = {};
        else d.y += swingSpeed * swing;
    } else {
        if ((_spawnPosition - here).Length() <= kArrived) {
            if (body) body->SetVelocity({0, 0});
            return;
        }
        d = Direction(here, _spawnPosition);
        facingDirection = d.x < 0 ? -1.f : 1.f;
    }
    if (!body) return;
    const engine::Vec2 v = body->velocity();
    // Closes a quarter of the velocity gap per step at unit mass: from rest towards 3 units per
    // second, the speed goes to 0.75, then about 1.31.
    body->AddImpulse({(d.x * moveSpeed - v.x) * kSteering, (d.y * moveSpeed - v.y) * kSteering});
}
