#pragma once
// WrongAnswerCue: what a player sees when a blow carries the wrong bit, beside the buzz. On every wrong
// answer of the EnemyHealth above it, `mark` (a cross over the equation) shows and its own object shakes
// sideways for `duration` seconds of game time, then both settle back.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class EnemyHealth;

class WrongAnswerCue : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> mark;  ///< shown during the cue; may be empty
    float duration = 0.4f;                  ///< seconds of game time
    float shakeAmplitude = 0.12f;           ///< world units either side
    float shakeFrequency = 18;              ///< shakes per second

    /// Starts (or restarts) the cue; the enemy's wrong-answer event calls it.
    void Show();
    bool showing() const { return _left > 0; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Ref<EnemyHealth> _health;
    engine::Vec3 _rest{};
    float _left = 0;
    float _elapsed = 0;
    REFLECT_TYPE(WrongAnswerCue)
};
