#pragma once
// A melee walker: walks for 5 seconds (turning at walls and ledges like the patrol walker), pauses for 1.5
// to 5, and strikes whenever the hero comes within reach, at most once every two thirds of a second. Reach
// is the gap between its box and the hero's. A knock-off turns it to face the attacker and ends its
// current walk or pause.
#include "engine/data/Reflection.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/HeroTarget.h"

class MeleeEnemyRenderer;

class MeleeEnemyController : public EnemyController {
public:
    enum class MeleeEnemyState { Idle = 0, Walk = 1, Attack = 2 };

    float moveSpeed = 3;    ///< walking speed, world units per second
    float detectRange = 1;  ///< reach of the strike: world units between its box and the hero's
    MeleeEnemyState state = MeleeEnemyState::Idle;
    float timeCounter = 0;  ///< seconds left in the current state

    MeleeEnemyController();
    /// Base waking; finds the hero (the scene's PlayerController) and the renderer on this object.
    void Awake() override;
    void FixedUpdate() override;
    /// The base knock-off, then faces the attacker and goes Idle with its timer run out.
    void KnockOff(engine::Vec2 direction) override;

    /// Absolute horizontal speed of the body, world units per second.
    float CurrentSpeed() const;
    /// The hero is known and within reach.
    bool HasTarget() const;

    static constexpr float kWalkTime = 5;     ///< seconds of a walk
    static constexpr float kPauseMin = 1.5f;  ///< seconds of a pause, drawn from [min, max]
    static constexpr float kPauseMax = 5;
    static constexpr float kStrikeTime = 0.6666667f;  ///< seconds between strikes
    static constexpr float kSteering = 0.25f;
    static constexpr float kLookAhead = 0.2f;

private:
    void Strike();

    engine::Ref<MeleeEnemyRenderer> _renderer;
    HeroTarget _playerTransform;

    REFLECT_TYPE(MeleeEnemyController)
};

REFLECT_ENUM(MeleeEnemyController::MeleeEnemyState, "Idle", "Walk", "Attack")
