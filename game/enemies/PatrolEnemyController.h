#pragma once
// The simplest ground enemy: walks back and forth at a fixed speed, turning at "Ground" and "Wall" faces
// and at ledges, never at a platform's side. A knock-off leaves it to gravity and contacts until the hurt
// period ends; in the air it never turns.
#include "game/enemies/EnemyController.h"

class PatrolEnemyController : public EnemyController {
public:
    float moveSpeed = 3;  ///< world units per second

    PatrolEnemyController();
    /// Senses the floor, steers towards facingDirection x moveSpeed and turns at walls and ledges.
    void FixedUpdate() override;

    /// Share of the remaining speed difference closed per physics step (for a body of unit mass).
    static constexpr float kSteering = 0.25f;
    /// Extra look-ahead beyond one step's travel, world units.
    static constexpr float kLookAhead = 0.2f;

    REFLECT_TYPE(PatrolEnemyController)
};
