/*
 * Runs the boss fight as a state machine whose Tick methods poll the animator for finished clips.
 * Idle and Attack alternate until the eye's death event calls OnEyeDown, which drops the boss into
 * Weak. From there RestInTime turns the eye into an equation and RecoverInTime limits the time;
 * enough hits, a wrong answer or the time limit start Recover, which enters SpecialAttack and
 * leads back to Idle. Routines, events and Update share `_state`, and a routine checks it after
 * waiting to learn whether its phase is over.
 */
#include "game/bosses/L1BossController.h"

#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/bosses/BossNormalEyeRenderer.h"
#include "game/bosses/L1BossHealthTextController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/magnet/MagnetFieldController.h"
#include "game/player/PlayerMagnetController.h"
#include "game/ui/HealthTextController.h"

using engine::AnimationController;

REGISTER_COMPONENT(L1BossController)
void L1BossController::Reflect(engine::TypeBuilder<L1BossController>& t) {
    t.Field("L1BossFinishTimeline", &L1BossController::L1BossFinishTimeline);
    t.Field("deathEffect", &L1BossController::deathEffect);
    t.Field("laserChargeEffect", &L1BossController::laserChargeEffect);
    t.Field("magnetFieldControllers", &L1BossController::magnetFieldControllers);
    t.Field("eyeEnemyHealth", &L1BossController::eyeEnemyHealth);
    t.Field("eyeRenderer", &L1BossController::eyeRenderer);
    t.Field("eyeLidAnimator", &L1BossController::eyeLidAnimator);
    t.Field("weakEye", &L1BossController::weakEye);
    t.Field("SPShield", &L1BossController::SPShield);
    t.Field("magnetFloorAnimator", &L1BossController::magnetFloorAnimator);
    t.Field("weakTime", &L1BossController::weakTime);
    t.Field("gravity", &L1BossController::gravity);
    t.Field("initSpeed", &L1BossController::initSpeed);
    t.Field("groundLevel", &L1BossController::groundLevel);
    t.Field("bufferTime", &L1BossController::bufferTime);
    t.Field("laserAttackTime", &L1BossController::laserAttackTime);
    t.Field("_attackEquation", &L1BossController::_attackEquation);
    t.Field("shieldHP", &L1BossController::shieldHP);
    t.Field("hitMaxCount", &L1BossController::hitMaxCount);
    t.Field("hitCount", &L1BossController::hitCount);
    t.Field("singleRoundHitMaxCount", &L1BossController::singleRoundHitMaxCount);
    t.Field("idleTime", &L1BossController::idleTime);
    t.Field("maxRepeatCount", &L1BossController::maxRepeatCount);
    t.Field("hitSoundSource", &L1BossController::hitSoundSource);
    t.Field("crashSoundSource", &L1BossController::crashSoundSource);
    t.Field("blastSoundSource", &L1BossController::blastSoundSource);
    t.Field("moveLoopSource", &L1BossController::moveLoopSource);
    t.Private("_playerMagnetController", &L1BossController::_playerMagnetController);
    t.Private("_fieldTargets", &L1BossController::_fieldTargets);
    t.Private("_isInWeakState", &L1BossController::_isInWeakState);
    t.Private("_singleRoundHitCount", &L1BossController::_singleRoundHitCount);
    t.Private("_isWriteDone", &L1BossController::_isWriteDone);
    t.Private("_animator", &L1BossController::_animator);
    t.Private("_state", &L1BossController::_state);
    t.Private("_idleTimer", &L1BossController::_idleTimer);
    t.Private("_repeatedCounter", &L1BossController::_repeatedCounter);
    t.Private("_targetRepeatCount", &L1BossController::_targetRepeatCount);
    t.Private("_currentVelocity", &L1BossController::_currentVelocity);
    t.Private("_healthTextController", &L1BossController::_healthTextController);
    t.Private("_healthTextController2", &L1BossController::_healthTextController2);
    t.Private("_parentHome", &L1BossController::_parentHome);
    t.Operation("OnWriteDone", &L1BossController::OnWriteDone);
    t.Operation("OnBlast", &L1BossController::OnBlast);
    t.Operation("GenerateTargetFields", &L1BossController::GenerateTargetFields);
    t.Operation("SetMagneticField", &L1BossController::SetMagneticField);
    t.Operation("SetPalyerMagnetic", &L1BossController::SetPalyerMagnetic);
    t.Operation("OnEmptyEntered", &L1BossController::OnEmptyEntered);
    t.Operation("OnMove", &L1BossController::OnMove);
    t.Operation("OnMoveStop", &L1BossController::OnMoveStop);
    t.Operation("OnEyeDown", &L1BossController::OnEyeDown);
    t.Operation("OnWrong", &L1BossController::OnWrong);
}

namespace {
constexpr int kAttack = AnimationController::StringToHash("Attack");
constexpr int kIntro = AnimationController::StringToHash("Intro");
constexpr int kIdle = AnimationController::StringToHash("Idle");
constexpr int kWriteLR = AnimationController::StringToHash("WriteLR");
constexpr int kWriteRL = AnimationController::StringToHash("WriteRL");
constexpr int kReadLR = AnimationController::StringToHash("ReadLR");
constexpr int kReadRL = AnimationController::StringToHash("ReadRL");
constexpr int kGetDown = AnimationController::StringToHash("GetDown");
constexpr int kEmpty = AnimationController::StringToHash("Empty");
constexpr int kAllClearBlast = AnimationController::StringToHash("AllClearBlast");
constexpr int kLaserOne = AnimationController::StringToHash("LaserAttack_One");
constexpr int kLaserZero = AnimationController::StringToHash("LaserAttack_Zero");
constexpr int kLidOpen = AnimationController::StringToHash("EyeLid_Open");
constexpr int kLidBlink = AnimationController::StringToHash("EyeLid_Blink");
constexpr int kLidAngry = AnimationController::StringToHash("EyeLid_Angery");
constexpr int kAppear = AnimationController::StringToHash("appear");

void PlayIf(const engine::Ref<RandomAudioPlayer>& player) {
    if (player) player->PlayRandomSound();
}
void PlayLid(const engine::Ref<AnimationController>& lid, int state) {
    if (lid) lid->Play(state, 0);
}
}  // namespace

// Without an eye the shield reads as 0 rather than failing.
int L1BossController::RemainShieldHP() const { return eyeEnemyHealth ? eyeEnemyHealth->health : 0; }

void L1BossController::Awake() {
    _animator = GetComponent<AnimationController>();
    if (!_animator) engine::Log::Error("L1BossController on " + sceneObject().Path() + " has no AnimationController");

    engine::SceneObject* hero = runtime().FindWithTag("Player");
    _playerMagnetController = hero ? hero->GetComponentInChildren<Player::PlayerMagnetController>(true) : nullptr;
    if (!_playerMagnetController) engine::Log::Error("PlayerMagnetController not found");

    // Too few fields is only reported; the fight goes on, and later code checks indexes against
    // the real size.
    if (static_cast<int>(magnetFieldControllers.size()) < kMinFields)
        engine::Log::Error("L1BossController needs at least " + std::to_string(kMinFields) + " floor fields, it has " +
                           std::to_string(magnetFieldControllers.size()));
    // RestInTime arms the equation after bufferTime, while RecoverInTime leaves Weak after
    // weakTime. With 4 and 3 seconds, say, the boss is up again a second before the equation would
    // be due.
    if (bufferTime >= weakTime)
        engine::Log::Warning(
            "L1BossController: bufferTime is not shorter than weakTime, so the weak equation never shows");
    // Taken before the fight moves anything: Recover shifts the parent to where the boss lies, and
    // GoHome puts it back to this local position.
    if (engine::SceneObject* parent = sceneObject().parent()) _parentHome = parent->transform.localPosition;
    else engine::Log::Error("L1BossController on " + sceneObject().Path() + " needs a parent object to recover with");

    if (EnemyHealth* eye = eyeEnemyHealth.get()) {
        // Set before Reset, here and in ResetForRecover, so that the reset already works with the
        // shield's own maximum.
        eye->maxHealth = shieldHP;
        eye->Reset();
        // One handler serves both a broken shield and an answered equation; `_isInWeakState` tells
        // them apart.
        eye->OnEnemyDie.Subscribe(this, &L1BossController::OnEyeDown);
    } else {
        engine::Log::Error("L1BossController on " + sceneObject().Path() + " has no eyeEnemyHealth");
    }
    // The attack equation stays shielded except during the laser charge, when TickSpecialAttack
    // opens it.
    if (_attackEquation) _attackEquation->OnShield();
    else engine::Log::Error("L1BossController on " + sceneObject().Path() + " has no _attackEquation");

    _healthTextController = runtime().FindObjectOfType<HealthTextController>(true);
    _healthTextController2 = runtime().FindObjectOfType<L1BossHealthTextController>(true);
}

void L1BossController::Update() {
    // Defeat has already asked for the object's removal; an Update that still arrives must not
    // drive the states again.
    if (_defeated) return;
    ShowSpecialAttack();
    // False unless the special attack says otherwise, so leaving that state by whatever path also
    // switches the charge effect off.
    bool charging = false;
    switch (_state) {
        case BossState::Intro: TickIntro(); break;
        case BossState::Idle: TickIdle(); break;
        case BossState::Weak: TickWeak(); break;
        case BossState::Recover: break;
        case BossState::Attack: TickAttack(); break;
        case BossState::SpecialAttack: charging = TickSpecialAttack(); break;
    }
    if (laserChargeEffect) laserChargeEffect->SetActive(charging);
    // Again after the state logic: the frame that ends the special attack must not leave the eye invincible.
    ShowSpecialAttack();
}

// Sets the floor, the eye's invincibility and the shield from `_state` alone. Calling it again is
// harmless, and code that changes the state has no flags of its own to undo.
void L1BossController::ShowSpecialAttack() {
    const bool special = _state == BossState::SpecialAttack;
    if (magnetFloorAnimator) magnetFloorAnimator->SetBool(kAppear, special);
    if (eyeEnemyHealth) eyeEnemyHealth->isInvincible = special;
    if (SPShield) SPShield->SetActive(special);
}

void L1BossController::TickIntro() {
    // Waits for the intro clip to give way to another. Without an animator the intro ends on the
    // first Update.
    if (_animator && _animator->GetCurrentStateInfo(0).IsName(kIntro)) return;
    _state = BossState::Idle;
    _idleTimer = 0;
    SetBarsOnScreen(true);
}

void L1BossController::TickIdle() {
    _idleTimer += engine::Time::deltaTime();
    if (_idleTimer < idleTime) return;
    _state = BossState::Attack;
    if (_animator) _animator->SetTrigger(kAttack);
    _repeatedCounter = 0;
    // A target of 0 makes the first finished clip fall through the repeat branch in TickAttack (1
    // < 0 is false), which then rolls the first real series.
    _targetRepeatCount = 0;
    _idleTimer = 0;
}

// Makes the boss fall by hand. Velocity counts downward: at speed 2, gravity 10 and a frame of
// 0.1, y drops by 0.2 and the speed becomes 3. On the ground gravity still adds a little speed
// each frame, and the clamp takes it away on the next, so the boss rests at groundLevel.
void L1BossController::TickWeak() {
    engine::Vec3 p = transform().position();
    float y = p.y - _currentVelocity * engine::Time::deltaTime();
    if (y < groundLevel) {
        y = groundLevel;
        _currentVelocity = 0;
    }
    transform().SetPosition(engine::Vec3{p.x, y, p.z});
    _currentVelocity += gravity * engine::Time::deltaTime();
}

void L1BossController::TickAttack() {
    if (!_animator) return;
    const engine::AnimationStateInfo current = _animator->GetCurrentStateInfo(0);
    // A normalized time of 1 means the clip has played through once; everything below runs only at
    // the end of a clip.
    if (current.normalizedTime < 1) return;
    ++_repeatedCounter;
    if (engine::Log::Wants(engine::LogLevel::Info))
        engine::Log::Info("repeatedCounter: " + std::to_string(_repeatedCounter) +
                          " targetRepeatCount: " + std::to_string(_targetRepeatCount));
    // With a target of 3, the clip that opened the series ends at count 1 and the way back starts,
    // the next ends at 2 and turns again, and the third ends at 3 and leaves this branch: three
    // passes in all.
    if (_repeatedCounter < _targetRepeatCount) {
        // Each pass of a series goes back the way the last one came.
        if (current.IsName(kWriteLR)) Play(kWriteRL);
        else if (current.IsName(kWriteRL)) Play(kWriteLR);
        else if (current.IsName(kReadLR)) Play(kReadRL);
        else if (current.IsName(kReadRL)) Play(kReadLR);
        else {
            engine::Log::Error("Unknown animation!");
            Play(kWriteLR);
        }
        return;
    }
    // The way out of Attack: writing must be done and the series just finished must have been a
    // reading one. If writing was reported done during a write series, that series still ends
    // first and a read series follows.
    if (_isWriteDone && (current.IsName(kReadRL) || current.IsName(kReadLR))) {
        engine::Log::Info("Read done");
        _targetRepeatCount = 0;
        _state = BossState::Idle;
        _idleTimer = 0;
        Play(kGetDown);
        return;
    }
    _repeatedCounter = 0;
    // The upper bound is left out, so the + 1 makes maxRepeatCount itself possible: with 3 the
    // roll gives 1, 2 or 3.
    _targetRepeatCount = engine::Random::Range(1, maxRepeatCount + 1);
    const bool rightToLeft = engine::Random::Range(0, 2) == 1;
    if (_isWriteDone) Play(rightToLeft ? kReadRL : kReadLR);
    else Play(rightToLeft ? kWriteRL : kWriteLR);
}

// Runs the laser rounds, entered from Recover with the blast clip playing. Blast, get down, charge
// in the idle clip, laser, then get down again for another round or for Idle. Returns true only
// while charging, which Update uses to show the effect.
bool L1BossController::TickSpecialAttack() {
    if (!_animator) return false;
    const engine::AnimationStateInfo current = _animator->GetCurrentStateInfo(0);
    if (current.IsName(kIdle)) {
        _idleTimer += engine::Time::deltaTime();
        if (_idleTimer >= laserAttackTime) {
            // The equation's result at the end of the charge picks the laser. It is read before
            // the shield goes back up, which closes the equation until the next round.
            const bool one = _attackEquation && _attackEquation->Result();
            Play(one ? kLaserOne : kLaserZero);
            if (_attackEquation) _attackEquation->OnShield();
            _idleTimer = 0;
        }
        return true;
    }
    if (current.normalizedTime < 1) return false;
    if (current.IsName(kAllClearBlast)) {
        Play(kGetDown);
        if (_attackEquation) _attackEquation->OffShield();
        // Rolls the number of laser rounds. Recover has zeroed the counter, so with a target of 2
        // the first laser ends at 1 and opens another charge, and the second ends at 2 and returns
        // to Idle.
        _targetRepeatCount = engine::Random::Range(1, maxRepeatCount + 1);
    } else if (current.IsName(kLaserOne) || current.IsName(kLaserZero)) {
        ++_repeatedCounter;
        if (_repeatedCounter < _targetRepeatCount) {
            Play(kGetDown);
            if (_attackEquation) _attackEquation->OffShield();
        } else {
            // No OffShield on this path: the equation was shielded when the laser fired and stays
            // so until the next special attack.
            _state = BossState::Idle;
            _idleTimer = 0;
            Play(kGetDown);
        }
    }
    return false;
}

void L1BossController::Play(int stateHash) {
    if (_animator) _animator->Play(stateHash, 0);
}

void L1BossController::SetBarsOnScreen(bool onScreen) {
    if (_healthTextController) _healthTextController->isOnScreen = onScreen;
    if (_healthTextController2) _healthTextController2->isOnScreen = onScreen;
}

// ---------------------------------------------------------------- animation events

void L1BossController::OnBlast() {
    // Clearing the flag makes the next attack begin with writing again. The blast also gives the
    // hero a random polarity, 0 or 1, and switches the old fields off.
    _isWriteDone = false;
    const int polarity = engine::Random::Range(0, 2);
    if (_playerMagnetController) _playerMagnetController->SetMagnetic(polarity);
    for (const auto& field : magnetFieldControllers)
        if (field) field->DisableAll();
    PlayIf(blastSoundSource);
}

void L1BossController::GenerateTargetFields() {
    // Sized to the field list, so each field has a target of 0 or 1. With four or more, the third
    // is then overwritten: rolls of 1, 0, 1, 1 become 1, 0, 0, 1.
    _fieldTargets.assign(magnetFieldControllers.size(), 0);
    for (size_t i = 0; i < _fieldTargets.size(); ++i) _fieldTargets[i] = engine::Random::Range(0, 2) == 0 ? 1 : 0;
    // Two neighbouring fields of opposite polarity: whatever the hero's polarity, one of them suits it.
    if (_fieldTargets.size() >= 4) _fieldTargets[2] = 1 - _fieldTargets[3];
}

void L1BossController::SetMagneticField(int index) {
    if (index < 0 || index >= static_cast<int>(magnetFieldControllers.size())) {
        engine::Log::Error("Invalid index: " + std::to_string(index));
        return;
    }
    // The targets are empty until GenerateTargetFields has run, so an index that fits the field
    // list can still be out of range here.
    if (index >= static_cast<int>(_fieldTargets.size())) {
        engine::Log::Error("L1BossController: field " + std::to_string(index) +
                           " set before GenerateTargetFields rolled it");
        return;
    }
    if (MagnetFieldController* field = magnetFieldControllers[static_cast<size_t>(index)].get())
        field->SetMagnet(_fieldTargets[static_cast<size_t>(index)]);
    PlayIf(crashSoundSource);
}

void L1BossController::SetPalyerMagnetic(int magnetic) {
    if (_playerMagnetController) _playerMagnetController->SetMagnetic(magnetic);
}

void L1BossController::OnEmptyEntered() {
    // Recover switches the animator on again before it plays the blast.
    if (_animator) _animator->SetEnabled(false);
}

void L1BossController::OnMove() {
    if (moveLoopSource) moveLoopSource->PlayIndexedSound(0);
}

void L1BossController::OnMoveStop() {
    if (moveLoopSource) moveLoopSource->PlayIndexedSound(1);
}

// ---------------------------------------------------------------- the eye

void L1BossController::OnEyeDown() {
    if (_defeated) return;
    // Done before the two cases part, so a charge cannot leave the attack equation open once the
    // eye is down.
    if (_attackEquation) _attackEquation->OnShield();
    if (_isInWeakState) {
        PlayIf(hitSoundSource);
        if (eyeRenderer) eyeRenderer->BlinkOnCall();
        ++hitCount;
        ++_singleRoundHitCount;
        // Tested before the round limit, so the deciding hit ends the fight even when it is also
        // the last of its round. `hitCount` runs through the whole fight; `_singleRoundHitCount`
        // starts again in Recover.
        if (hitCount >= hitMaxCount) {
            Defeat();
            return;
        }
        // With a limit of 3, hits one and two blink the lid and bring a new equation after
        // bufferTime, and the third sends the boss into recovery.
        if (_singleRoundHitCount < singleRoundHitMaxCount) {
            if (eyeLidAnimator) eyeLidAnimator->Play(kLidBlink, 0, 0);
            StartRoutine(RestInTime());
        } else {
            StartRecover();
        }
        return;
    }
    // From here on the eye's shield was broken, not an equation answered. `_isInWeakState` stays
    // false until RestInTime has armed the eye, so this blow does not count as a hit.
    PlayLid(eyeLidAnimator, kLidOpen);
    _state = BossState::Weak;
    _currentVelocity = initSpeed;
    if (_animator) _animator->Play(kEmpty, 0, 0);
    if (weakEye) weakEye->SetActive(true);
    if (SPShield) SPShield->SetActive(false);
    StartRoutine(RestInTime());
    // Started once per weak phase. Hits restart only RestInTime, so they do not lengthen the weak
    // time.
    StartRoutine(RecoverInTime());
}

void L1BossController::Defeat() {
    engine::Log::Info("Boss Defeated!");
    // Set first, so that OnEyeDown and Update turn back at once if they are called while the rest
    // is carried out.
    _defeated = true;
    if (deathEffect) engine::Spawn(deathEffect, transform().position(), 0);
    if (engine::MusicPlayer* music = engine::MusicPlayer::instance()) music->StopMusic();
    if (L1BossFinishTimeline) L1BossFinishTimeline->SetActive(true);
    SetBarsOnScreen(false);
    // Ends waiting rest and recovery routines before the object they work on is removed.
    StopAllRoutines();
    engine::Destroy(&sceneObject());
}

void L1BossController::OnWrong() {
    // Before the equation is armed or after recovery has begun, a wrong answer changes nothing.
    if (_isInWeakState) StartRecover();
}

engine::Routine L1BossController::RestInTime() {
    co_await engine::WaitForSeconds(bufferTime);
    // The weak phase may have ended during the wait; arming the eye then would put an equation on
    // a boss that is already attacking.
    if (_state == BossState::Weak) ResetHealthForWeak();
}

void L1BossController::ResetHealthForWeak() {
    EnemyHealth* eye = eyeEnemyHealth.get();
    if (!eye) return;
    eye->type = EnemyHealth::EnemyType::Equation;
    eye->onlyChargeCanKill = true;
    eye->Reset();
    // One listener is enough: a second would start the same recovery twice.
    eye->RemoveWrongAnswerListener(*this, "OnWrong");
    eye->AddWrongAnswerListener(*this, "OnWrong");
    // Set once the eye is ready: its next death counts as a hit, and a wrong answer now starts
    // recovery.
    _isInWeakState = true;
}

// Counts frame by frame instead of in one long wait, so it ends soon after Weak does. A timer left
// over from an earlier phase would otherwise cut a later one short.
engine::Routine L1BossController::RecoverInTime() {
    float timer = 0;
    while (timer < weakTime) {
        if (_state != BossState::Weak) co_return;
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The weak time is over even if the next equation has not shown yet: the boss gets up either way.
    if (_state == BossState::Weak) StartRecover();
}

void L1BossController::StartRecover() { StartRoutine(Recover()); }

engine::Routine L1BossController::Recover() {
    _singleRoundHitCount = 0;
    if (_animator) {
        // OnEmptyEntered may have switched the animator off, so it is enabled before the blast is
        // played.
        _animator->SetEnabled(true);
        _animator->Play(kAllClearBlast, 0, 0);
    }
    // Leaving Weak stops the fall in TickWeak and makes pending RestInTime and RecoverInTime
    // routines give up.
    _state = BossState::SpecialAttack;
    // Applied right here so that the eye is invincible without waiting for the next Update.
    ShowSpecialAttack();
    _idleTimer = 0;
    _repeatedCounter = 0;
    // The blast starts where the boss lies: its clip plays from its parent's origin, so the parent goes there.
    if (engine::SceneObject* parent = sceneObject().parent()) {
        // Read before the parent moves, because moving the parent carries the boss with it. The
        // parent keeps its own z.
        const engine::Vec3 at = transform().position();
        parent->transform.SetPosition(engine::Vec3{at.x, at.y, parent->transform.position().z});
    }
    ResetForRecover();
    float timer = 0;
    for (;;) {
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame();
        // Holds the parent at the blast's place for kRecoverMoveTime, or less if the special
        // attack ends sooner. The test follows the wait, so at least one frame passes before
        // GoHome.
        if (_state != BossState::SpecialAttack || timer >= kRecoverMoveTime) break;
    }
    GoHome();
}

void L1BossController::GoHome() {
    if (engine::SceneObject* parent = sceneObject().parent()) parent->transform.SetLocalPosition(_parentHome);
}

void L1BossController::ResetForRecover() {
    // Turns the eye from equation back into shield, undoing ResetHealthForWeak. With the flag
    // cleared, the next time the eye goes down it opens a new weak phase instead of counting as a
    // hit.
    _isInWeakState = false;
    PlayLid(eyeLidAnimator, kLidAngry);
    if (weakEye) weakEye->SetActive(false);
    if (EnemyHealth* eye = eyeEnemyHealth.get()) {
        eye->type = EnemyHealth::EnemyType::Shield;
        eye->onlyChargeCanKill = false;
        eye->maxHealth = shieldHP;
        eye->Reset();
        // Removes one listener per call until none is left, so OnWrong cannot fire from the
        // shield.
        while (eye->RemoveWrongAnswerListener(*this, "OnWrong")) {}
    }
}
