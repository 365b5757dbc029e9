#pragma once
// A turret: no steering of its own. While the hero is within detectRange it warms up once, then every
// generatorInterval seconds winds up for a quarter of a second and lobs a projectile on the steeper
// ballistic arc through the hero's position. Its renderer turns the barrel with lastAngle, at most 10
// degrees a frame. Projectiles leave from the turret's origin, which sits at the barrel's pivot.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/data/SceneLoader.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/HeroTarget.h"

class RandomAudioPlayer;

class ProjectileEnemyController : public EnemyController {
public:
    std::shared_ptr<engine::Template> projectile;  ///< what to launch; must carry a Body
    float projectileMaxHeight = 3;                 ///< H, world units: apex of a vertical shot at launch speed
    float projectileSpeed = 1;                     ///< v, world units per second
    float projectileLifespan = 1;                  ///< seconds of game time a projectile lives
    float generatorInterval = 0.3f;                ///< seconds of game time between launches at least
    float detectRange = 10;                        ///< world units between the turret's and the hero's origins
    float nextGCount = -1;                         ///< game time of the next launch at the earliest
    float timeBeforeFire = 1;  ///< seconds of warm-up, run down once, the first time the hero is near
    float lastAngle = 90;      ///< degrees the barrel shows; 90 is straight up
    engine::Ref<RandomAudioPlayer> projectileSoundSource;  ///< optional launch sound

    ProjectileEnemyController();
    /// Base waking; finds the hero (the scene's PlayerController).
    void Awake() override;
    void Update() override;

    /// Turns lastAngle towards the launch angle for the hero's current position, by 10 degrees at most.
    void CalculateLastAngle();
    /// The hero is known and within detectRange.
    bool HasTarget() const;

    /// Launch angle in radians for a shot of speed v (world units per second) with apex height h (world
    /// units) through a point dx across (its size only counts) and dy up: the steeper of the two arcs,
    /// 45 degrees when the point is out of reach, straight up when it is straight above or below. Never NaN.
    static float LaunchAngle(float v, float h, float dx, float dy);
    /// The gravity (world units per second squared, positive) under which a vertical shot at v peaks at h.
    static float ArcGravity(float v, float h);

    static constexpr float kWindUp = 0.25f;           ///< seconds from the decision to the launch
    static constexpr float kMaxTurn = 10;             ///< degrees the aim turns per frame at most
    static constexpr float kOutOfReach = 0.7853982f;  ///< radians (45 degrees)
    static constexpr float kStraightUpBelow = 1e-4f;  ///< world units of horizontal distance that count as none

private:
    engine::Routine LaunchSequence();
    void Launch(engine::Vec3 target);

    HeroTarget _playerTransform;

    REFLECT_TYPE(ProjectileEnemyController)
};
