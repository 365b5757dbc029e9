/*
 * Start puts this object right on the target, and LateUpdate then closes a share of the remaining
 * gap each frame, so it trails a moving target and settles on a still one.
 */
#include "game/bosses/BossHeadFollower.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(BossHeadFollower)
void BossHeadFollower::Reflect(engine::TypeBuilder<BossHeadFollower>& t) {
    t.Field("target", &BossHeadFollower::target);
    t.Field("sharpness", &BossHeadFollower::sharpness);
}

void BossHeadFollower::Start() {
    if (!target) {
        engine::Log::Warning("BossHeadFollower on " + sceneObject().Path() + " has no target to follow");
        return;
    }
    transform().SetPosition(target->transform.position());
}

void BossHeadFollower::LateUpdate() {
    if (!target) return;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 to = target->transform.position();
    // Frame-rate independent easing; a sharpness of 0 or less snaps.
    const float k = sharpness > 0 ? 1 - std::exp(-sharpness * engine::Time::deltaTime()) : 1.f;
    // At sharpness 12 and a frame of 1/60 s, k is 1 - e^-0.2, about 0.18; two such frames leave
    // the same gap as one of 1/30 s.
    transform().SetPosition(engine::Vec3::Lerp(from, to, k));
}
