#pragma once
// The head boss's states. Each plays its clip on the boss's animation controller when entered; the
// controller's transitions decide when a clip or a timer has run its course.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/bosses/BossStateMachine.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine
namespace Player {
class PlayerController;
}
class EnemyHealth;

/// Zero or One with equal chance.
bool RandomBit();

/// Holds the hero while the boss introduces itself.
class IMHBoss_Intro : public IBossState {
public:
    IMHBoss_Intro(engine::Ref<engine::AnimationController> animator,
                  engine::Ref<Player::PlayerController> playerController);
    void OnEnter() override;
    void OnExit() override;

private:
    engine::Ref<engine::AnimationController> _animator;
    engine::Ref<Player::PlayerController> _playerController;
};

/// Plays a looping clip for a while.
class IMHBoss_IdleInAnimation : public IBossState {
public:
    IMHBoss_IdleInAnimation(engine::Ref<engine::AnimationController> animator, std::string animationName,
                            float idleTime = 1);
    void OnEnter() override;
    bool isIdleFinished() const;

    float idleFinishTimestamp = 0;  ///< game time the idle ends

private:
    engine::Ref<engine::AnimationController> _animator;
    std::string _animationName;
    float _idleTime;  // seconds
};

/// Plays one clip by name.
class IMHBoss_PlayAnimationWithName : public IBossState {
public:
    IMHBoss_PlayAnimationWithName(engine::Ref<engine::AnimationController> animator, std::string name);
    void OnEnter() override;

private:
    engine::Ref<engine::AnimationController> _animator;
    std::string _name;
};

/// A write pass over the floor, from a random side.
class IMHBoss_WriteAttack : public IBossState {
public:
    explicit IMHBoss_WriteAttack(engine::Ref<engine::AnimationController> animator);
    void OnEnter() override;

private:
    engine::Ref<engine::AnimationController> _animator;
};

/// A sweep along the floor, from a random side.
class IMHBoss_SweepAttack : public IBossState {
public:
    explicit IMHBoss_SweepAttack(engine::Ref<engine::AnimationController> animator);
    void OnEnter() override;

private:
    engine::Ref<engine::AnimationController> _animator;
};

/// Picks the next attack from the previous one: write, then sweeps until a special attack, then a rest.
class IMHBoss_ChooseAttack : public IBossState {
public:
    enum class BossChoose { Write = 0, Sweep = 1, Special = 2, Idle = 3, None = 4 };
    static constexpr float kSpecialChance = 0.4f;  ///< after a sweep

    void OnEnter() override;
    void OnExit() override;

    BossChoose lastChoose = BossChoose::None;
    bool chooseToWrite = false;
    bool chooseToSweep = false;
    bool chooseToSpecial = false;
    bool chooseToIdle = false;
};

/// The wait before a special shot: shows the equation whose result is the shot's bit, and counts shots.
class IMHBoss_SpecialAttackWait : public IBossState {
public:
    static constexpr int kShotsPerAttack = 3;

    IMHBoss_SpecialAttackWait(engine::Ref<EnemyHealth> equation, engine::Ref<engine::AnimationController> animator,
                              std::string animationName, float idleTime = 1);
    void OnEnter() override;
    void OnExit() override;
    bool isIdleFinished() const;

    float idleFinishTimestamp = 0;  ///< game time the wait ends
    int attackCounter = 0;          ///< shots of the running special attack, modulo kShotsPerAttack

private:
    engine::Ref<EnemyHealth> _attackEquation;
    engine::Ref<engine::AnimationController> _animator;
    std::string _animationName;
    float _idleTime;  // seconds
};

/// The dying window: the head lies open and shows equations; each right answer costs the boss a point.
class IMHBoss_DyingState : public IBossState {
public:
    /// Near the arena's walls the equation shifts inwards so it stays on screen (world x).
    static constexpr float kEdgeX = 15.5f;

    IMHBoss_DyingState(engine::Ref<EnemyHealth> enemyHealth, engine::Ref<engine::AnimationController> animator,
                       float time, engine::Ref<engine::SceneObject> equation, engine::Ref<engine::SceneObject> body);
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;
    /// Closes the window now: "ExitDying", and the shield back at full health.
    void ForceExit();
    bool Finished() const { return finished; }

    float idleTime = 5;         ///< seconds the window stays open
    float timeStamp = 0;        ///< game time the window opened
    float timeBeforeStart = 1;  ///< seconds before the first equation shows
    bool finished = true;
    bool started = false;

private:
    engine::Ref<engine::AnimationController> _animator;
    engine::Ref<EnemyHealth> _enemyHealth;
    engine::Ref<engine::SceneObject> _equationTransform;  // may be empty: the equation then stays where it is
    engine::Ref<engine::SceneObject> _bodyTransform;      // may be empty: no shift near the walls
};

/// The boss is beaten: holds the hero, closes the head to further blows, plays "Dead", and reports once
/// when the clip has played.
class IMHBoss_Dead : public IBossState {
public:
    IMHBoss_Dead(engine::Ref<engine::AnimationController> animator,
                 engine::Ref<Player::PlayerController> playerController, engine::Ref<EnemyHealth> head = {},
                 std::function<void()> onDeathPlayed = {});
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

private:
    engine::Ref<engine::AnimationController> _animator;
    engine::Ref<Player::PlayerController> _playerController;
    engine::Ref<EnemyHealth> _head;
    std::function<void()> _onDeathPlayed;
    bool _reported = false;
};
