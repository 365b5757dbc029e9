#pragma once
// The shield brute, a two-phase ground enemy. Behind its shield it chases the hero within detectRange and
// strikes within attackRange; when the shield breaks it does not die but collapses ("Break"), and after
// bufferTime shows an equation that only a charged blow can answer. A right answer within recoverTime of
// the break kills it for good; a wrong answer or the time running out brings it back: shield at full
// health, the "Recover" animation (during which the shield cannot be hurt) and a strike back.
// Ranges are gaps between its box and the hero's. Its EnemyHealth starts as a Shield with destoryOnDie clear.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/HeroTarget.h"

namespace Player {
class PlayerHealth;
}
class SpecialEnemyRenderer;

class SpecialEnemyController : public EnemyController {
public:
    enum class SpecialEnemyState { Idle = 0, Move = 1, Attack = 2, Break = 3 };

    float bufferTime = 0.5f;  ///< seconds from the break to the equation showing
    float moveSpeed = 3;      ///< chase speed, world units per second
    float detectRange = 10;   ///< chases the hero within this gap, world units
    float attackRange = 1;    ///< strikes within this gap, world units
    SpecialEnemyState state = SpecialEnemyState::Idle;
    EnemyHealth::EnemyType type = EnemyHealth::EnemyType::Equation;  ///< what its health becomes while broken
    int deathCount = 0;                                              ///< 0 behind the shield, 1 while broken
    std::shared_ptr<engine::Template> deathEffect;                   ///< held back from the renderer until the break
    float timeCounter = 0;                                           ///< seconds left in the current state
    float recoverTime = 4;  ///< seconds from the break until it recovers unanswered

    SpecialEnemyController();
    /// True during a knock-off's hurt period, unless a state timer is running.
    bool IsHurt() const override;
    /// Base waking; finds the hero's health, its own health and renderer, holds the death effect back.
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    /// Ignored while the strike animation plays; otherwise the base knock-off, facing the attacker, Idle.
    void KnockOff(engine::Vec2 direction) override;
    /// A wrong answer (or the answer time ran out) while broken: recover with the shield back.
    void OnWrong();

    /// The hero is known and within detectRange.
    bool HasTarget() const;
    /// Absolute horizontal speed of the body, world units per second.
    float CurrentSpeed() const;
    engine::Vec3 startPosition() const { return _startPosition; }

    static constexpr float kAttackPause = 0.83f;  ///< seconds of Idle after a strike
    static constexpr float kRecoverStrike = 1;    ///< seconds it stands and strikes after recovering
    static constexpr float kPlayerDiedPause = 5;  ///< seconds it stands still after the hero died
    static constexpr float kHome = 0.1f;          ///< world units from the start point that count as home
    static constexpr float kSteering = 0.25f;
    static constexpr float kLookAhead = 0.2f;

private:
    void OnDeath();
    void OnPlayerDie();
    bool HeroWithin(float range) const;
    float TowardsHero() const;
    engine::Routine RestSequence();
    engine::Routine AnswerTimer(float time);
    void StopBreakSequences();

    HeroTarget _playerTransform;
    engine::Ref<Player::PlayerHealth> _playerHealth;
    engine::Ref<EnemyHealth> _health;
    engine::Ref<SpecialEnemyRenderer> _renderer;
    engine::Vec3 _startPosition;
    engine::RoutineId _rest, _answerTimer;

    REFLECT_TYPE(SpecialEnemyController)
};

REFLECT_ENUM(SpecialEnemyController::SpecialEnemyState, "Idle", "Move", "Attack", "Break")
