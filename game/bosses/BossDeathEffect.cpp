#include "game/bosses/BossDeathEffect.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(BossDeathEffect)
void BossDeathEffect::Reflect(engine::TypeBuilder<BossDeathEffect>& t) {
    t.Field("exp", &BossDeathEffect::exp);
    t.Field("radius", &BossDeathEffect::radius);
    t.Field("maxRate", &BossDeathEffect::maxRate);
    t.Field("duration", &BossDeathEffect::duration);
    t.Field("nextCounter", &BossDeathEffect::nextCounter);
    t.Field("currentRate", &BossDeathEffect::currentRate);
    t.Field("startTimer", &BossDeathEffect::startTimer);
    t.Field("centerOffset", &BossDeathEffect::centerOffset);
}

void BossDeathEffect::Start() { startTimer = engine::Time::time(); }

void BossDeathEffect::Update() {
    const float now = engine::Time::time();
    if (now > startTimer + duration) {
        engine::Destroy(this);
        return;
    }
    // A zero duration would divide by zero: treat it as already at full rate.
    const float progress = duration > 0 ? engine::math::Clamp01((now - startTimer) / duration) : 1.f;
    currentRate = (maxRate - 1) * progress + 1;
    if (nextCounter <= now) {
        // A rate at or below zero would never come round again; one a second is the slowest.
        nextCounter = now + 1.f / (currentRate > 0 ? currentRate : 1.f);
        Explode();
    }
}

void BossDeathEffect::Explode() {
    if (!exp) return;
    const engine::Vec2 u = engine::Random::InsideUnitCircle();
    const engine::Vec3 p = transform().position();
    engine::Spawn(exp, {p.x + centerOffset.x + u.x * radius, p.y + centerOffset.y + u.y * radius, p.z}, 0);
}
