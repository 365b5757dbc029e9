#include "game/enemies/DeathBurst.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(DeathBurst)
void DeathBurst::Reflect(engine::TypeBuilder<DeathBurst>& t) {
    t.Field("lifeTime", &DeathBurst::lifeTime);
    t.Field("growth", &DeathBurst::growth);
    t.Private("_age", &DeathBurst::_age);
    t.Private("_startScale", &DeathBurst::_startScale);
    t.Private("_renderers", &DeathBurst::_renderers);
    t.Private("_startAlpha", &DeathBurst::_startAlpha);
}

void DeathBurst::Awake() {
    // Reused: a burst spawned again and again looks its renderers up without allocating.
    static thread_local std::vector<engine::SpriteRenderer*> found;
    found.clear();
    sceneObject().GetComponentsInChildren(found, true);
    for (engine::SpriteRenderer* r : found) {
        _renderers.emplace_back(r);
        _startAlpha.push_back(r->color.a);
    }
}

// The spawner mirrors the scale after waking us, so it is taken here rather than at wake.
void DeathBurst::Start() { _startScale = transform().localScale; }

void DeathBurst::Update() {
    _age += engine::Time::deltaTime();
    const float t = lifeTime > 0 ? engine::math::Clamp01(_age / lifeTime) : 1.f;
    const float s = engine::math::Lerp(1.f, growth, t);
    transform().localScale = {_startScale.x * s, _startScale.y * s, _startScale.z};
    for (size_t i = 0; i < _renderers.size(); ++i)
        if (engine::SpriteRenderer* r = _renderers[i].get()) r->color.a = _startAlpha[i] * (1.f - t);
    if (t >= 1.f) engine::Destroy(&sceneObject());
}
