/*
 * Runs the phases of a boss fight as states with enter, tick and exit steps. Entering a state
 * usually starts a clip on animation layer 0 and sets timers or flags, which code outside polls
 * through public fields and getters to decide on the next state. The two waits and the dying
 * window compare game time with a moment recorded on entry, so OnEnter has to run before their
 * answers mean anything. What a state changes on the hero's dialog flag, the equation's shield or
 * the equation's position is put back in its OnExit.
 */
#include "game/bosses/MHBossStates.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyHealth.h"
#include "game/player/PlayerController.h"

using engine::AnimationController;
using engine::Ref;

namespace {
// Uses layer 0, the layer whose state IMHBoss_Dead::Tick reads back. With an empty animator
// nothing plays, but the calling state still sets its timers and flags.
void PlayOnBase(const Ref<AnimationController>& animator, const std::string& state) {
    if (animator) animator->Play(state, 0);
}
void HoldHero(const Ref<Player::PlayerController>& hero, bool hold) {
    // A plain flag, not a counter, so holds do not nest: one release frees the hero whichever
    // state took the hold.
    if (hero) hero->onDialog = hold;
}
}  // namespace

namespace {
// The clip's end is 1, so a two-second clip counts as played from 1.98 s on.
constexpr float kDeadPlayed = 0.99f;  // normalized time
}  // namespace

// Relies on Range leaving out its upper bound: draws of 0 and 1 give even odds, while a possible 2
// would cut them to one in three.
bool RandomBit() { return engine::Random::Range(0, 2) == 1; }

IMHBoss_Intro::IMHBoss_Intro(Ref<AnimationController> animator, Ref<Player::PlayerController> playerController)
    : _animator(std::move(animator)), _playerController(std::move(playerController)) {}
void IMHBoss_Intro::OnEnter() {
    HoldHero(_playerController, true);
    PlayOnBase(_animator, "intro");
}
void IMHBoss_Intro::OnExit() { HoldHero(_playerController, false); }

IMHBoss_IdleInAnimation::IMHBoss_IdleInAnimation(Ref<AnimationController> animator, std::string animationName,
                                                 float idleTime)
    : _animator(std::move(animator)), _animationName(std::move(animationName)), _idleTime(idleTime) {}
void IMHBoss_IdleInAnimation::OnEnter() {
    PlayOnBase(_animator, _animationName);
    // Fixed on entry, so entering again restarts the wait. Entered at 12.0 with an idle time of 1,
    // the state is finished at the first check later than 13.0.
    idleFinishTimestamp = engine::Time::time() + _idleTime;
}
bool IMHBoss_IdleInAnimation::isIdleFinished() const { return engine::Time::time() > idleFinishTimestamp; }

IMHBoss_PlayAnimationWithName::IMHBoss_PlayAnimationWithName(Ref<AnimationController> animator, std::string name)
    : _animator(std::move(animator)), _name(std::move(name)) {}
void IMHBoss_PlayAnimationWithName::OnEnter() { PlayOnBase(_animator, _name); }

IMHBoss_WriteAttack::IMHBoss_WriteAttack(Ref<AnimationController> animator) : _animator(std::move(animator)) {}
void IMHBoss_WriteAttack::OnEnter() { PlayOnBase(_animator, RandomBit() ? "WriteLtoR" : "WriteRtoL"); }

IMHBoss_SweepAttack::IMHBoss_SweepAttack(Ref<AnimationController> animator) : _animator(std::move(animator)) {}
void IMHBoss_SweepAttack::OnEnter() { PlayOnBase(_animator, RandomBit() ? "SweepLtoR" : "SweepRtoL"); }

// Leaves exactly one flag set for each value of lastChoose. From a fresh start the order is write,
// sweep, then further sweeps or a special, then idle, then write again.
void IMHBoss_ChooseAttack::OnEnter() {
    chooseToWrite = chooseToSweep = chooseToSpecial = chooseToIdle = false;
    switch (lastChoose) {
        case BossChoose::Write: chooseToSweep = true; break;
        case BossChoose::Sweep:
            // Drawn anew after each sweep, with no cap on sweeps in a row: 0.39 goes to the
            // special attack, 0.40 sweeps once more.
            if (engine::Random::Value() < kSpecialChance) chooseToSpecial = true;
            else chooseToSweep = true;
            break;
        case BossChoose::Special: chooseToIdle = true; break;
        case BossChoose::Idle:
        case BossChoose::None: chooseToWrite = true; break;
    }
}
// The choice is remembered on leaving, not on entry, so entering twice without an exit decides
// from the same previous attack.
void IMHBoss_ChooseAttack::OnExit() {
    if (chooseToWrite) lastChoose = BossChoose::Write;
    if (chooseToSweep) lastChoose = BossChoose::Sweep;
    if (chooseToSpecial) lastChoose = BossChoose::Special;
    if (chooseToIdle) lastChoose = BossChoose::Idle;
}

IMHBoss_SpecialAttackWait::IMHBoss_SpecialAttackWait(Ref<EnemyHealth> equation, Ref<AnimationController> animator,
                                                     std::string animationName, float idleTime)
    : _attackEquation(std::move(equation)),
      _animator(std::move(animator)),
      _animationName(std::move(animationName)),
      _idleTime(idleTime) {}
void IMHBoss_SpecialAttackWait::OnEnter() {
    PlayOnBase(_animator, _animationName);
    idleFinishTimestamp = engine::Time::time() + _idleTime;
    if (_attackEquation) _attackEquation->OffShield();
    // Counts 1, 2, 0 over three entries, so during the third wait the counter reads 0, the same as
    // before the first shot.
    attackCounter = (attackCounter + 1) % kShotsPerAttack;
}
void IMHBoss_SpecialAttackWait::OnExit() {
    if (_attackEquation) _attackEquation->OnShield();
}
bool IMHBoss_SpecialAttackWait::isIdleFinished() const { return engine::Time::time() > idleFinishTimestamp; }

IMHBoss_DyingState::IMHBoss_DyingState(Ref<EnemyHealth> enemyHealth, Ref<AnimationController> animator, float time,
                                       Ref<engine::SceneObject> equation, Ref<engine::SceneObject> body)
    : idleTime(time),
      _animator(std::move(animator)),
      _enemyHealth(std::move(enemyHealth)),
      _equationTransform(std::move(equation)),
      _bodyTransform(std::move(body)) {}

void IMHBoss_DyingState::OnEnter() {
    PlayOnBase(_animator, "EnterDying");
    timeStamp = engine::Time::time();
    // Both flags are cleared so that the same object can open another window; Tick uses them to
    // run each of its two steps once per window.
    finished = false;
    started = false;
}

void IMHBoss_DyingState::Tick() {
    const float now = engine::Time::time();
    // With the default times, a window opened at 20 turns into an equation just after 21 and
    // closes just after 25. The type is set before Reset so that Reset already runs with the new
    // one.
    if (now > timeStamp + timeBeforeStart && !started) {
        if (_enemyHealth) {
            _enemyHealth->type = EnemyHealth::EnemyType::Equation;
            _enemyHealth->Reset();
        }
        started = true;
    }
    if (now > timeStamp + idleTime && !finished) ForceExit();
    // Until the equation shows, keep it inside the screen when the head lies against a wall.
    if (!started && !finished && _bodyTransform && _equationTransform) {
        // The body's world x picks the side, but the equation moves in its parent's space: a body
        // at 16 gives a local x of -0.5, one at -16 gives 0.5. Between the edges neither branch
        // runs, so an earlier shift stays until OnExit.
        const float x = _bodyTransform->transform.position().x;
        engine::Vec3& local = _equationTransform->transform.localPosition;
        if (x > kEdgeX) local = {-0.5f, 0.2f, 0};
        else if (x < -kEdgeX) local = {0.5f, 0.2f, 0};
    }
}

void IMHBoss_DyingState::OnExit() {
    // Returns to a fixed resting place, not to wherever the equation stood on entry.
    if (_equationTransform) _equationTransform->transform.localPosition = {0, 0.2f, 0};
}

// Does not leave the state itself; it raises the flag that Finished() reports. Tick calls it once
// per window, but a direct second call would replay the clip and reset the health again.
void IMHBoss_DyingState::ForceExit() {
    PlayOnBase(_animator, "ExitDying");
    finished = true;
    if (_enemyHealth) {
        _enemyHealth->type = EnemyHealth::EnemyType::Shield;
        _enemyHealth->Reset();
    }
}

IMHBoss_Dead::IMHBoss_Dead(Ref<AnimationController> animator, Ref<Player::PlayerController> playerController,
                           Ref<EnemyHealth> head, std::function<void()> onDeathPlayed)
    : _animator(std::move(animator)),
      _playerController(std::move(playerController)),
      _head(std::move(head)),
      _onDeathPlayed(std::move(onDeathPlayed)) {}

void IMHBoss_Dead::OnEnter() {
    engine::Log::Info("Boss dead!!! You win!!");
    HoldHero(_playerController, true);
    if (_head) {
        // A blade still swinging must neither answer nor wrongly answer the last equation.
        _head->isInvincible = true;
        _head->type = EnemyHealth::EnemyType::Shield;
        _head->OnShield();
    }
    PlayOnBase(_animator, "Dead");
}

void IMHBoss_Dead::Tick() {
    // _reported is not cleared on entry, so the callback runs at most once in this object's life.
    // Without an animator there is no clip to time and nothing is reported.
    if (_reported || !_animator) return;
    const engine::AnimationStateInfo info = _animator->GetCurrentStateInfo(0);
    // The name is checked because the controller may still be in the previous state, whose own
    // time past 0.99 would otherwise report the death at once.
    if (!info.IsName("Dead") || info.normalizedTime < kDeadPlayed) return;
    // Set before the call, so a callback that leads back into Tick cannot report twice.
    _reported = true;
    if (_onDeathPlayed) _onDeathPlayed();
}

void IMHBoss_Dead::OnExit() { HoldHero(_playerController, false); }
