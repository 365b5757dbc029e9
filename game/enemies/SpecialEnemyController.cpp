/*
 * Runs an enemy that has to be beaten twice. FixedUpdate moves it through Idle, Move and Attack,
 * while deathCount holds the stage: 0 shielded, 1 broken, 2 dead for good. The first OnDeath
 * starts two routines: RestSequence prepares the health for the second stage, and AnswerTimer
 * limits how long it lasts. OnWrong, reached by timeout or wrong answer, restores the shield and
 * stage 0. timeCounter is shared by Idle, Attack and IsHurt, so setting it changes the hurt test
 * too.
 */
#include "game/enemies/SpecialEnemyController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "game/enemies/SpecialEnemyRenderer.h"
#include "game/player/PlayerHealth.h"

REGISTER_COMPONENT(SpecialEnemyController)
void SpecialEnemyController::Reflect(engine::TypeBuilder<SpecialEnemyController>& t) {
    t.Base<EnemyController>();
    t.Field("bufferTime", &SpecialEnemyController::bufferTime);
    t.Field("moveSpeed", &SpecialEnemyController::moveSpeed);
    t.Field("detectRange", &SpecialEnemyController::detectRange);
    t.Field("attackRange", &SpecialEnemyController::attackRange);
    t.Field("state", &SpecialEnemyController::state);
    t.Field("type", &SpecialEnemyController::type);
    t.Field("deathCount", &SpecialEnemyController::deathCount);
    t.Field("deathEffect", &SpecialEnemyController::deathEffect);
    t.Field("timeCounter", &SpecialEnemyController::timeCounter);
    t.Field("recoverTime", &SpecialEnemyController::recoverTime);
    t.Private("_playerTransform", &SpecialEnemyController::_playerTransform);
    t.Private("_playerHealth", &SpecialEnemyController::_playerHealth);
    t.Private("_health", &SpecialEnemyController::_health);
    t.Private("_renderer", &SpecialEnemyController::_renderer);
    t.Private("_startPosition", &SpecialEnemyController::_startPosition);
    t.Operation("OnWrong", &SpecialEnemyController::OnWrong);
}

SpecialEnemyController::SpecialEnemyController() {
    facingDirection = 1;
    groundCheckDistance = 0.1f;
}

// A running timeCounter overrides the hurt period, so the strike OnWrong starts is not held up by
// an earlier knock-off.
bool SpecialEnemyController::IsHurt() const { return _knockCounter > 0 && timeCounter <= 0; }

void SpecialEnemyController::Awake() {
    EnemyController::Awake();
    // With no hero found, HeroWithin stays false and Idle never gives way to Move.
    _playerHealth = runtime().FindObjectOfType<Player::PlayerHealth>();
    if (Player::PlayerHealth* hero = _playerHealth.get()) {
        hero->OnDie.Subscribe(this, &SpecialEnemyController::OnPlayerDie);
        _playerTransform.Set(&hero->sceneObject());
    } else {
        engine::Log::Warning("SpecialEnemyController on " + sceneObject().Path() +
                             " found no PlayerHealth; it stands guard");
    }
    _health = GetComponent<EnemyHealth>();
    _renderer = GetComponent<SpecialEnemyRenderer>();
    if (!_health)
        engine::Log::Warning("SpecialEnemyController on " + sceneObject().Path() +
                             " has no EnemyHealth; it cannot break");
    if (!_renderer)
        engine::Log::Warning("SpecialEnemyController on " + sceneObject().Path() + " has no SpecialEnemyRenderer");
    // Breaking the shield must leave no corpse: the effect is handed back for the final death only.
    if (SpecialEnemyRenderer* renderer = _renderer.get()) {
        deathEffect = renderer->deathEffect;
        renderer->deathEffect = nullptr;
    }
    if (EnemyHealth* health = _health.get()) health->OnEnemyDie.Subscribe(this, &SpecialEnemyController::OnDeath);
    _startPosition = transform().position();
}

// The hero can outlive this enemy, so its event must not keep a handler on a destroyed object.
void SpecialEnemyController::OnDestroy() {
    if (Player::PlayerHealth* hero = _playerHealth.get())
        hero->OnDie.Unsubscribe(this, &SpecialEnemyController::OnPlayerDie);
}

bool SpecialEnemyController::HeroWithin(float range) const {
    return _playerTransform.Present() && _playerTransform.GapTo(m_Collider.get(), transform().position()) <= range;
}

bool SpecialEnemyController::HasTarget() const { return HeroWithin(detectRange); }

float SpecialEnemyController::CurrentSpeed() const {
    const engine::Body* body = _body.get();
    return body ? std::fabs(body->velocity().x) : 0.f;
}

// Callers check Present first. A hero at exactly the same x counts as being on the left.
float SpecialEnemyController::TowardsHero() const {
    return _playerTransform.Position().x - transform().position().x > 0 ? 1.f : -1.f;
}

void SpecialEnemyController::FixedUpdate() {
    // Copied before the hurt return, so invincibility follows the renderer's recovery even while
    // the enemy is hurt.
    if (_health && _renderer) _health->isInvincible = _renderer->isRecovering();
    EnemyController::FixedUpdate();
    if (IsHurt()) return;
    engine::Body* body = _body.get();
    const float vx = body ? body->velocity().x : 0.f;
    const float dt = engine::Time::fixedDeltaTime();
    switch (state) {
        case SpecialEnemyState::Idle:
            if (body) body->AddImpulse({-vx, 0});
            // The hero is looked for only once the timer has run out, which makes this the pause
            // after a strike.
            if (timeCounter > 0) timeCounter -= dt;
            else if (HasTarget()) state = SpecialEnemyState::Move;
            break;
        case SpecialEnemyState::Move: {
            if (HeroWithin(attackRange)) {
                state = SpecialEnemyState::Attack;
                break;
            }
            if (_playerTransform.Present()) facingDirection = TowardsHero();
            // An obstacle ahead is treated like a lost hero: both lead to the walk home below.
            if (HasTarget() && !CheckForObstacle(moveSpeed * dt + kLookAhead)) {
                if (body) body->AddImpulse({(facingDirection * moveSpeed - vx) * kSteering, 0});
                break;
            }
            // Back off home at half speed, still facing the hero. Home is tested on x alone: an enemy placed
            // above its resting height would never come within reach of its start point otherwise.
            const float homeX = _startPosition.x - transform().position().x;
            const float side = homeX > 0 ? 1.f : -1.f;
            // With moveSpeed 4 and home 3 units to the left, the wanted speed is -2, so from rest
            // the impulse is -2 * 0.25 = -0.5.
            if (body) body->AddImpulse({(side * moveSpeed * 0.5f - vx) * kSteering, 0});
            if (std::fabs(homeX) <= kHome) state = SpecialEnemyState::Idle;
            break;
        }
        case SpecialEnemyState::Attack:
            if (_playerTransform.Present()) facingDirection = TowardsHero();
            if (body) body->SetVelocity({0, 0});
            // Move is entered with the timer spent, so a normal attack starts its strike and goes
            // to Idle in this one step. After OnWrong the timer holds the state here for
            // kRecoverStrike seconds, and the isAttacking test keeps a running strike from being
            // started again.
            if (_renderer && !_renderer->isAttacking()) _renderer->Attack();
            if (timeCounter > 0) {
                timeCounter -= dt;
            } else {
                timeCounter = kAttackPause;
                state = SpecialEnemyState::Idle;
            }
            break;
        case SpecialEnemyState::Break:
            if (body) body->SetVelocity({0, 0});
            break;
        default: engine::Log::Error("Unknown State!"); break;
    }
}

void SpecialEnemyController::KnockOff(engine::Vec2 direction) {
    // Mid-strike it stands its ground: no kick, no hurt period.
    if (_renderer && _renderer->isAttacking()) return;
    EnemyController::KnockOff(direction);
    // IsHurt needs the timer spent; a pause still running would hide the hurt period just begun.
    timeCounter = 0;
    facingDirection = direction.x >= 0 ? -1.f : 1.f;
    state = SpecialEnemyState::Idle;
}

void SpecialEnemyController::OnDeath() {
    // The count goes from 0 to 1 on the break and from 1 to 2 on the final death; both routines
    // carry on only while it is 1.
    const int before = deathCount++;
    if (before != 0) return;  // the final death: EnemyHealth removes the object
    if (SpecialEnemyRenderer* renderer = _renderer.get()) renderer->deathEffect = deathEffect;
    state = SpecialEnemyState::Break;
    StopBreakSequences();
    // Both routines start now, so the answer time includes the rest: a recoverTime of 10 with a
    // bufferTime of 2 leaves about 8 seconds to answer.
    _rest = StartRoutine(RestSequence());
    _answerTimer = StartRoutine(AnswerTimer(-1));
}

engine::Routine SpecialEnemyController::RestSequence() {
    co_await engine::WaitForSeconds(bufferTime);
    EnemyHealth* health = _health.get();
    if (!health || deathCount != 1) co_return;
    health->onlyChargeCanKill = true;
    health->type = type;
    // Reset runs after the type and the charge flag are set, here and in OnWrong, so it sees the
    // values of the new stage.
    health->Reset();
    health->AddWrongAnswerListener(*this, "OnWrong");
    // Set only now, because the first death had to leave the object in place for this stage.
    health->destoryOnDie = true;
}

engine::Routine SpecialEnemyController::AnswerTimer(float time) {
    // OnDeath passes -1, which selects recoverTime.
    if (time <= 0) time = recoverTime;
    float counter = 0;
    while (counter < time) {
        // Waits whole physics steps, rounded up: a time of 0.05 with a step of 0.02 takes three
        // steps.
        counter += engine::Time::fixedDeltaTime();
        co_await engine::NextFixedStep();
        if (deathCount != 1) co_return;  // killed for good, or already recovered
    }
    // OnWrong stops this very routine through StopBreakSequences, so the call must stay the last
    // statement.
    OnWrong();
}

void SpecialEnemyController::StopBreakSequences() {
    if (_rest) StopRoutine(_rest);
    if (_answerTimer) StopRoutine(_answerTimer);
    _rest = _answerTimer = {};
}

void SpecialEnemyController::OnWrong() {
    // Outside the broken stage a wrong answer changes nothing.
    if (deathCount != 1) return;
    // A rest sequence still waiting must not bring the equation back over the restored shield.
    StopBreakSequences();
    if (SpecialEnemyRenderer* renderer = _renderer.get()) {
        renderer->Recover();
        renderer->deathEffect = nullptr;
    }
    timeCounter = kRecoverStrike;
    state = SpecialEnemyState::Attack;
    // Back at 0, the next loss of the shield counts as a break again and not as the final death.
    deathCount = 0;
    if (EnemyHealth* health = _health.get()) {
        health->type = EnemyHealth::EnemyType::Shield;
        health->onlyChargeCanKill = false;
        health->Reset();
        // RestSequence adds this listener anew after a break, so recovery takes it off.
        health->RemoveWrongAnswerListener(*this, "OnWrong");
        health->destoryOnDie = false;
    }
}

void SpecialEnemyController::OnPlayerDie() {
    // Idle runs this down before it looks for the hero again, so the enemy stands still that long
    // unless a knock-off clears the timer.
    timeCounter = kPlayerDiedPause;
    state = SpecialEnemyState::Idle;
}
