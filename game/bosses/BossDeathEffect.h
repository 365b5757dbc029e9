#pragma once
// A boss's last moments: explosions go off at random points of a circle, slowly at first and faster and
// faster, for `duration` seconds; then this behaviour removes itself and leaves its object be. Spawn it where
// the boss died. Every rate is explosions per second of game time.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

class BossDeathEffect : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> exp;  ///< one explosion; nothing goes off without it
    float radius = 5;                       ///< world units of the circle the explosions fill
    float maxRate = 10;                     ///< explosions per second reached at the end
    float duration = 10;                    ///< seconds of game time the explosions go on
    float nextCounter = 0;                  ///< game time of the next explosion
    float currentRate = 1;                  ///< explosions per second now, from 1 up to maxRate
    float startTimer = 0;                   ///< game time of the start
    engine::Vec2 centerOffset{0, 5};        ///< world units from this object to the circle's centre

    void Start() override;
    void Update() override;

private:
    void Explode();
    REFLECT_TYPE(BossDeathEffect)
};
