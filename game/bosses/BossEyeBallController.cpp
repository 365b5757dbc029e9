/*
 * Awake records how far each pupil sits from the eye's centre, and LateUpdate puts it at that
 * distance in the direction of the target. The radius list runs parallel to eyes by index, so
 * entries must not be reordered after waking.
 */
#include "game/bosses/BossEyeBallController.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(BossEyeBallController)
void BossEyeBallController::Reflect(engine::TypeBuilder<BossEyeBallController>& t) {
    t.Field("target", &BossEyeBallController::target);
    t.Field("eyes", &BossEyeBallController::eyes);
    t.Private("radius", &BossEyeBallController::radius);
}

void BossEyeBallController::Awake() {
    // A target already set in the scene wins over the tag lookup.
    if (!target) target = runtime().FindWithTag("Player");
    radius.assign(eyes.size(), 0.f);
    for (size_t i = 0; i < eyes.size(); ++i)
        if (engine::SceneObject* pupil = eyes[i].get()) radius[i] = pupil->transform.localPosition.xy().Length();
}

// After the animation has moved the eye, so the pupils aim from where it is drawn.
void BossEyeBallController::LateUpdate() {
    engine::SceneObject* hero = target.get();
    if (!hero) return;
    const engine::Vec2 delta = hero->transform.position().xy() - transform().position().xy();
    const float distance = delta.Length();
    // Scaling to length 1 leaves only the direction: a hero 3 right and 4 up gives (0.6, 0.8), and
    // a pupil of radius 0.5 goes to (0.3, 0.4). The threshold prevents a division by zero.
    const engine::Vec2 d = distance > kMinDistance ? delta * (1.f / distance) : engine::Vec2{};
    // The second bound skips eyes added after Awake, which have no radius.
    for (size_t i = 0; i < eyes.size() && i < radius.size(); ++i) {
        engine::SceneObject* pupil = eyes[i].get();
        if (!pupil) continue;
        engine::Vec3& p = pupil->transform.localPosition;
        p = {d.x * radius[i], d.y * radius[i], p.z};
    }
}
