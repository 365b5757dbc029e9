/*
 * Start fills bodyTransforms with segments spawned as children of this object, and Update spaces
 * them out again between this object and the head. Both ends are read anew each frame, so the body
 * follows whichever moves. A segment's index decides both its place on the line and its sorting
 * order.
 */
#include "game/bosses/BossBodyController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(BossBodyController)
void BossBodyController::Reflect(engine::TypeBuilder<BossBodyController>& t) {
    t.Field("bodyCount", &BossBodyController::bodyCount);
    t.Field("bodyPart", &BossBodyController::bodyPart);
    t.Field("headTransform", &BossBodyController::headTransform);
    t.Private("bodyTransforms", &BossBodyController::bodyTransforms);
}

void BossBodyController::Start() {
    bodyTransforms.clear();
    if (!bodyPart) {
        engine::Log::Warning("BossBodyController on " + sceneObject().Path() + ": no body part, the body stays empty");
        return;
    }
    const engine::Vec3 here = transform().position();
    for (int i = 0; i < bodyCount; ++i) {
        engine::SceneObject* part = engine::Spawn(bodyPart, here, 0, &sceneObject());
        if (!part) continue;
        // With bodyCount 3 the orders are -23, -22 and -21, so segments nearer the head draw over
        // those nearer the base.
        if (auto* sprite = part->GetComponent<engine::SpriteRenderer>())
            sprite->sortingOrder = i - bodyCount + kBehindOrder;
        bodyTransforms.emplace_back(part);
    }
}

void BossBodyController::Update() {
    if (!headTransform) return;
    const engine::Vec3 base = transform().position();
    const engine::Vec3 head = headTransform->transform.position();
    // The extra one keeps the last segment short of the head: three segments give n = 4 and
    // fractions 0.25, 0.5 and 0.75.
    const float n = static_cast<float>(bodyTransforms.size()) + 1;
    for (size_t i = 0; i < bodyTransforms.size(); ++i) {
        // An empty entry still counts in n, so the other segments keep their places.
        if (!bodyTransforms[i]) continue;
        const float f = engine::math::Clamp01(static_cast<float>(i + 1) / n);
        bodyTransforms[i]->transform.SetPosition(engine::Vec3::Lerp(base, head, f));
    }
}
