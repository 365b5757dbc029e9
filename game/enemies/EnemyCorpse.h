#pragma once
// What a killed enemy leaves: a body flung up and away from the blow and spinning, which after lifeTime
// seconds shatters into pieces with an explosion sound and an explosion effect. Spawned by EnemyRenderer
// with local scale (dir, 1, 1), which sets the side it flies to and the sense of its spin.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace engine {
class AudioClip;
class Body;
class SpriteShatter;
}  // namespace engine

class EnemyCorpse : public engine::Behaviour {
public:
    engine::Ref<engine::Body> rb;                         ///< the corpse's body, taken on start
    std::shared_ptr<engine::AudioClip> deathSound;        ///< optional; played at once
    std::shared_ptr<engine::AudioClip> explosionSound;    ///< optional; played when it shatters
    std::string musicOutput = "Sfx";                      ///< mixer group of both sounds
    std::shared_ptr<engine::Template> explosionTemplate;  ///< optional; spawned when it shatters
    float maxSpeedX = 10;                                 ///< world units per second
    float minSpeedX = 5;
    float maxSpeedY = 10;
    float minSpeedY = 5;
    engine::Vec2 startSpeed{0, 0};  ///< the drawn initial velocity, world units per second
    float startRotationMin = -5;    ///< degrees per second
    float startRotationMax = -10;
    float lifeTime = 1;   ///< seconds of game time before it shatters
    float startTime = 0;  ///< game time it was flung
    bool isDead = false;  ///< it has shattered

    /// Game time any corpse last played its explosion sound; shared for the whole run.
    static inline float lastExpSoundTime = 0;
    /// Explosion sounds closer together than this play quietly.
    static constexpr float kQuietWindow = 0.2f;
    static constexpr float kQuietVolume = 0.1f;
    /// Seconds the explosion sound's object lives.
    static constexpr float kSoundObjectLife = 1;

    void Start() override;
    void Update() override;
    /// Draws the flight (x, y and spin, in that order), mirrored by the local scale x, and gives it to the body.
    void SetSpeed();

private:
    void Shatter();

    engine::Ref<engine::SpriteShatter> _shatter;

    REFLECT_TYPE(EnemyCorpse)
};
