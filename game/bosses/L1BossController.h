#pragma once
// The level-one boss, a great eye over a magnetic floor. It hovers, then attacks in passes: write passes
// set the floor fields to random polarities, read passes sweep low over them. Any blow wears its shield
// down; when the shield breaks the eye drops to the floor and shows an equation that only a charged blow of
// the right bit answers. Three answers, a wrong one or the end of the weak time bring it back up with a
// blast and a laser whose bit a second equation announces. Ten answers in all defeat it.
//
// The boss's animation clips call the operations below by name (passes, blast, fall); the eye's health
// reports its deaths and wrong answers. The boss needs a parent object: the recovery moves it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine
namespace Player {
class PlayerMagnetController;
}
class BossNormalEyeRenderer;
class EnemyHealth;
class HealthTextController;
class L1BossHealthTextController;
class MagnetFieldController;
class RandomAudioPlayer;

class L1BossController : public engine::Behaviour {
public:
    enum class BossState { Intro = 0, Idle = 1, Weak = 2, Recover = 3, Attack = 4, SpecialAttack = 5 };

    /// Fields 2 and 3 are rolled opposite, so there are at least this many.
    static constexpr int kMinFields = 4;
    /// Seconds after a recovery starts that the boss's parent goes back home.
    static constexpr float kRecoverMoveTime = 3;

    engine::Ref<engine::SceneObject> L1BossFinishTimeline;  ///< activated on defeat: the closing timeline
    std::shared_ptr<engine::Template> deathEffect;          ///< spawned where the boss dies
    engine::Ref<engine::SceneObject> laserChargeEffect;     ///< shown while the laser charges
    std::vector<engine::Ref<MagnetFieldController>> magnetFieldControllers;  ///< the floor fields, four or more
    engine::Ref<EnemyHealth> eyeEnemyHealth;         ///< the eye: shield, then the weak equation
    engine::Ref<BossNormalEyeRenderer> eyeRenderer;  ///< flashes on a weak-state hit
    engine::Ref<engine::AnimationController> eyeLidAnimator;
    engine::Ref<engine::SceneObject> weakEye;                      ///< shown while the boss is down
    engine::Ref<engine::SceneObject> SPShield;                     ///< shown during the special attack
    engine::Ref<engine::AnimationController> magnetFloorAnimator;  ///< bool "appear"
    float weakTime = 5;                                            ///< seconds: longest time the boss stays down
    float gravity = 1;                                             ///< world units/s^2 of the fall while down
    float initSpeed = 0.5f;                                        ///< world units/s of the fall when the shield breaks
    float groundLevel = -6.5f;                                     ///< world y where the fall stops
    float bufferTime = 1;                                          ///< seconds before each weak-state equation shows
    float laserAttackTime = 7;                                     ///< seconds the laser charges
    engine::Ref<EnemyHealth> _attackEquation;                      ///< shows the coming laser's bit; never struck
    int shieldHP = 10;
    int hitMaxCount = 10;  ///< weak-state answers that defeat the boss
    int hitCount = 0;
    int singleRoundHitMaxCount = 3;
    float idleTime = 5;                               ///< seconds in Idle before the next attack
    int maxRepeatCount = 3;                           ///< most passes of one kind in a row
    engine::Ref<RandomAudioPlayer> hitSoundSource;    ///< optional
    engine::Ref<RandomAudioPlayer> crashSoundSource;  ///< optional: a floor field being set
    engine::Ref<RandomAudioPlayer> blastSoundSource;  ///< optional
    engine::Ref<RandomAudioPlayer> moveLoopSource;    ///< clip 0 on moving, clip 1 on stopping

    int RemainShieldHP() const;
    BossState state() const { return _state; }
    /// Target polarity (0 or 1) of each floor field, as GenerateTargetFields last rolled them.
    const std::vector<int>& fieldTargets() const { return _fieldTargets; }

    void Awake() override;
    void Update() override;

    // Called by the boss's animation clips.
    void OnWriteDone() { _isWriteDone = true; }
    void OnBlast();
    void GenerateTargetFields();
    void SetMagneticField(int index);
    void SetPalyerMagnetic(int magnetic);
    void OnEmptyEntered();
    void OnMove();
    void OnMoveStop();

    // The eye's health calls these.
    void OnEyeDown();
    void OnWrong();

private:
    void TickIntro();
    void TickIdle();
    void TickWeak();
    void TickAttack();
    /// Returns true while the laser charges (the charge effect stays on).
    bool TickSpecialAttack();
    /// The floor's "appear", the eye's invincibility and the special shield follow the state.
    void ShowSpecialAttack();
    void Play(int stateHash);
    void SetBarsOnScreen(bool onScreen);
    void Defeat();
    void ResetHealthForWeak();
    void ResetForRecover();
    void StartRecover();
    void GoHome();
    engine::Routine RestInTime();
    engine::Routine RecoverInTime();
    engine::Routine Recover();

    engine::Ref<Player::PlayerMagnetController> _playerMagnetController;
    std::vector<int> _fieldTargets;  // polarity 0 or 1 per field
    bool _isInWeakState = false;
    int _singleRoundHitCount = 0;
    bool _isWriteDone = false;
    engine::Ref<engine::AnimationController> _animator;
    BossState _state = BossState::Intro;
    float _idleTimer = 0;
    int _repeatedCounter = 0;
    int _targetRepeatCount = 0;
    float _currentVelocity = 0;
    engine::Ref<HealthTextController> _healthTextController;
    engine::Ref<L1BossHealthTextController> _healthTextController2;
    engine::Vec3 _parentHome{};  // the parent's local position at wake, where recoveries put it back
    bool _defeated = false;

    REFLECT_TYPE(L1BossController)
};

REFLECT_ENUM(L1BossController::BossState, "Intro", "Idle", "Weak", "Recover", "Attack", "SpecialAttack")
