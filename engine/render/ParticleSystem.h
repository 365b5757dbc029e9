#pragma once
// ParticleSystem: sparks and motes in world space. Emits `emissionRate` particles per second while playing
// (and `burstCount` at once on each Play), each living `startLifetime` seconds, leaving in a direction
// within `spreadAngle` of `angle` at `startSpeed`, pulled by the project's gravity times `gravityModifier`,
// coloured from startColor to endColor over its life (or colorOverLifetime when it has keys). Simulated
// after Update with scaled game time, so pausing stops it. Its buffer is made at wake: no allocation later.
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;       ///< seconds of emission per cycle
    float emissionRate = 10;  ///< particles per second
    int burstCount = 0;       ///< emitted at once when it starts playing (and each loop)
    float startLifetime = 1;  ///< seconds
    float startSpeed = 2;     ///< world units per second
    float startSize = 0.15f;  ///< world units
    float endSize = -1;       ///< world units at death; below 0: same as startSize
    Color startColor = Color::White();
    Color endColor = Color::White();
    Gradient colorOverLifetime;  ///< multiplies startColor when it has keys (instead of endColor)
    float gravityModifier = 0;   ///< times the project's gravity
    float angle = 90;            ///< degrees, direction of emission in the object's space (90 = up)
    float spreadAngle = 360;     ///< degrees around `angle`
    float shapeRadius = 0;       ///< world units: particles start anywhere inside this circle
    int maxParticles = 200;
    std::shared_ptr<Sprite> sprite;  ///< null: square particles

    void Play();
    /// Stops emitting; live particles run out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { count_ = 0; }
    /// Emits n particles now (limited by maxParticles).
    void Emit(int n);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return count_; }
    /// World position of particle i (tests, effects).
    Vec2 ParticlePosition(int i) const {
        return i >= 0 && i < count_ ? particles_[static_cast<size_t>(i)].pos : Vec2{};
    }

    void Awake() override;
    void OnDestroy() override;
    void Simulate(float dt) override;
    void Draw(DrawContext& ctx) override;
    DrawKind drawKind() const override { return DrawKind::Particles; }

private:
    struct Particle {
        Vec2 pos, vel;
        float age, life;
    };
    std::vector<Particle> particles_;
    int count_ = 0;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    std::minstd_rand rng_;
    REFLECT_TYPE(ParticleSystem)
};

}  // namespace engine
