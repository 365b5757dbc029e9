/*
 * Keeps a fixed pool of particles in a vector whose first count_ entries are the live ones, in no
 * lasting order. Awake sizes the pool and registers with the render system, which then calls
 * Simulate after each update and Draw while rendering. Play, Simulate and outside callers all
 * create particles through Emit, and dead ones are overwritten by the last live one. Stopping only
 * ends emission: Simulate goes on moving and ageing what is alive. Positions and velocities are in
 * world space, so particles already emitted don't follow the object.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("angle", &ParticleSystem::angle);
    t.Field("spreadAngle", &ParticleSystem::spreadAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("sprite", &ParticleSystem::sprite);
    t.Field<int>("sortingOrder", &ParticleSystem::sortingOrder);
    t.Private("_count", &ParticleSystem::count_);
    t.Private("_playing", &ParticleSystem::playing_);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Emit", &ParticleSystem::Emit);
}

namespace {
RenderSystem* SystemOf(const Component& c) {
    Runtime* rt = c.sceneObject().runtime();
    return rt ? rt->GetSystem<RenderSystem>() : nullptr;
}
unsigned g_seed = 12345;  // each system its own stream: effects never shift the game's random numbers
}  // namespace

// Seeds follow the order of waking (12345, 12346 and so on). Without a render system nothing calls
// Simulate, so the burst from Play would stay at age 0.
void ParticleSystem::Awake() {
    rng_.seed(g_seed++);
    particles_.resize(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
    if (RenderSystem* rs = SystemOf(*this)) rs->AddSimulated(this);
    if (playOnAwake) Play();
}

// The render system holds a plain pointer to this component, so it has to be withdrawn before the
// object goes.
void ParticleSystem::OnDestroy() {
    if (RenderSystem* rs = SystemOf(*this)) rs->RemoveSimulated(this);
}

// Does nothing while already playing, so repeated calls neither restart the cycle nor fire the
// burst again. Once a non-looping cycle has ended, it starts a new one.
void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) count_ = 0;
}

void ParticleSystem::Emit(int n) {
    // Picks up a maxParticles changed since the last call. After a shrink, count_ is cut to the
    // new size so that it never indexes past the buffer. When the pool is full, the rest of n is
    // dropped.
    if (particles_.size() != static_cast<size_t>(std::max(0, maxParticles)))
        particles_.resize(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
    if (count_ > static_cast<int>(particles_.size())) count_ = static_cast<int>(particles_.size());
    std::uniform_real_distribution<float> u(0.f, 1.f);
    Affine2 m = transform().WorldMatrix();
    Vec2 origin = m.Apply({0, 0});
    float baseAngle = angle + transform().rotation();
    for (int i = 0; i < n && count_ < static_cast<int>(particles_.size()); ++i) {
        // Spreads evenly to both sides of the base angle: angle 90 with spread 60 gives directions
        // from 60 to 120 degrees.
        float a = (baseAngle + (u(rng_) - 0.5f) * spreadAngle) * math::Deg2Rad;
        Vec2 dir{std::cos(a), std::sin(a)};
        // The square root makes the density even over the disc; a plain random radius would crowd
        // particles at the centre.
        float r = shapeRadius * std::sqrt(u(rng_));
        float ra = u(rng_) * 2 * math::Pi;
        Particle& p = particles_[static_cast<size_t>(count_++)];
        p.pos = origin + Vec2{std::cos(ra) * r, std::sin(ra) * r};
        p.vel = dir * startSpeed;
        p.age = 0;
        // A life above zero keeps the age / life division in Draw valid.
        p.life = std::max(1e-3f, startLifetime);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        time_ += dt;
        // Carries the fraction of a particle between frames. At 10 per second and 0.016 s a frame,
        // the debt grows by 0.16; the seventh frame reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (time_ >= duration) {
            if (loop) {
                // Keeps the time past the end, so cycles don't drift: 5.02 with duration 5 goes on
                // from 0.02.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    Vec2 g = ProjectSettings::instance().gravity * gravityModifier;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // Fills the gap with the last live particle and leaves i alone, so the moved one is
            // aged in this same pass.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.vel += g * dt;
        p.pos += p.vel * dt;
        ++i;
    }
}

void ParticleSystem::Draw(DrawContext& ctx) {
    float end = endSize < 0 ? startSize : endSize;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        float t = p.age / p.life;
        Color c = colorOverLifetime.empty() ? Color::Lerp(startColor, endColor, t) : [&] {
            Color g = colorOverLifetime.Evaluate(t);
            return Color{startColor.r * g.r, startColor.g * g.g, startColor.b * g.b, startColor.a * g.a};
        }();
        float size = math::Lerp(startSize, end, t);
        if (size <= 0 || c.a <= 0) continue;
        if (sprite) {
            Vec2 s = sprite->size();
            // Scales the sprite so that its height equals the particle's size, keeping its
            // proportions: height 0.6 at size 0.15 gives 0.25.
            float k = s.y > 0 ? size / s.y : 1.f;
            Affine2 m = Affine2::TRS(p.pos, 0, {k, k});
            ctx.DrawSprite(*sprite, m, c, false, false, nullptr);
            continue;
        }
        float h = size * 0.5f;
        if (!ctx.Visible(p.pos - Vec2{h, h}, p.pos + Vec2{h, h})) continue;
        // World y points up and screen y down, so the square's top left corner is at x - h, y + h.
        // Its side is at least one pixel, so tiny particles stay visible.
        Vec2 a = ctx.view().WorldToScreen(p.pos - Vec2{h, -h});
        float px = size * ctx.view().pixelsPerUnit();
        ctx.FillRect({a.x, a.y, std::max(1.f, px), std::max(1.f, px)}, c);
    }
}

}  // namespace engine
