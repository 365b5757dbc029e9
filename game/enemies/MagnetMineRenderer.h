#pragma once
// The magnet mine's presentation: its idle look by polarity ("Idle_Zero" or "Idle_One"), a blink on any hit
// (a mine has no hurt or death animation), and the explosion: `explosionCount` sparks (the base's
// deathEffect, a template with a Body) thrown over 0.2 s, and `explosionSoundTimes` blasts
// `explosionSoundDelay` apart. The blasts play from sound objects of their own, so they sound in full after
// the mine is gone.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/enemies/EnemyRenderer.h"

namespace engine {
class AudioClip;
}
class MagnetMineController;

class MagnetMineRenderer : public EnemyRenderer {
public:
    int explosionCount = 5;                             ///< sparks thrown
    std::shared_ptr<engine::AudioClip> explosionSound;  ///< optional
    std::string musicOutput = "Sfx";                    ///< mixer group of the blasts
    int explosionSoundTimes = 3;                        ///< blasts played
    float explosionSoundDelay = 0.15f;                  ///< seconds between blasts

    /// Seconds of game time the sparks are spread over, and each spark's life.
    static constexpr float kSparkSpread = 0.2f;
    static constexpr float kSparkLife = 0.33333334f;
    static constexpr float kSparkMinSpeed = 5, kSparkMaxSpeed = 10;

    void Awake() override;
    /// A hit only blinks. May run inside a physics callback.
    void SetHurtTrigger() override;
    void SetDeadTrigger(float dir) override;
    /// Sets the mine off: the blasts and the sparks. May run inside a physics callback.
    void Explode();

private:
    engine::Routine SparkGenerator();
    void PlayBlasts();

    engine::Ref<MagnetMineController> _enemyController;

    REFLECT_TYPE(MagnetMineRenderer)
};
