#pragma once
// A flyer: while the hero is alive and within detectRange it homes in with a vertical swing added to the
// homing direction, and otherwise it drifts back to where it was placed and rests there. A dead, vanished
// or missing hero sends it home; it chases again once the hero is back. No gravity of its own (the body's
// gravity scale is scene data); it steers both axes.
#include "game/enemies/EnemyController.h"
#include "game/enemies/HeroTarget.h"

class FlyEnemyController : public EnemyController {
public:
    float moveSpeed = 3;    ///< cruising speed, world units per second
    float swingSpeed = 3;   ///< amplitude of the vertical swing added to the homing direction
    float detectRange = 5;  ///< world units between the flyer's and the hero's origins

    FlyEnemyController();
    /// Base waking; finds the hero by its "Player" tag, draws the swing phase and keeps the home point.
    void Awake() override;
    void FixedUpdate() override;

    /// The hero is known and was within detectRange at the last step.
    bool HasTarget() const { return _playerTransform.Present() && detectFlag; }
    engine::Vec3 spawnPosition() const { return _spawnPosition; }

    /// Within this distance of a point the flyer counts as there (world units).
    static constexpr float kArrived = 0.1f;
    static constexpr float kSteering = 0.25f;

private:
    HeroTarget _playerTransform;
    engine::Vec3 _spawnPosition;
    float _randomSwingOffset = 0;
    bool detectFlag = false;

    REFLECT_TYPE(FlyEnemyController)
};
