/*
 * Places a blade effect once, at a random angle around its parent, then detaches it so it no
 * longer follows the parent. The distance comes from its local offset, and the final rotation
 * points away from the parent.
 */
#include "game/bosses/BladeBlastController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(BladeBlastController)
void BladeBlastController::Reflect(engine::TypeBuilder<BladeBlastController>& t) {
    t.Field("rotationRange", &BladeBlastController::rotationRange);
    t.Field("flipX", &BladeBlastController::flipX);
}

void BladeBlastController::Start() { Fly(engine::Random::Range(0.f, rotationRange)); }

void BladeBlastController::Fly(float degrees) {
    engine::Transform& self = transform();
    engine::Transform* parent = self.parent();
    if (!parent) {
        engine::Log::Warning("BladeBlastController on " + sceneObject().Path() +
                             ": no parent to fly from, left in place");
        return;
    }
    // Only the length of the offset counts, not its direction: a local offset of (3, 4) gives
    // radius 5, and 30 degrees then places it about 4.33 across and 2.5 up.
    const float a = self.localPosition.xy().Length();
    const float theta = degrees * engine::math::Deg2Rad;
    const float cx = std::cos(theta), cy = std::sin(theta);
    float b = a * cx;
    if (parent->localScale.x < 0) {
        self.SetLocalScale({-self.localScale.x, self.localScale.y, self.localScale.z});
        b = -b;
    }
    // Applied after the parent's mirroring, so with both in effect the two cancel out.
    if (flipX) b = -b;
    const engine::Vec3 p = parent->position();
    self.Detach();
    const engine::Vec3 at{p.x + b, p.y + a * cy, p.z};
    self.SetPosition(at);
    const engine::Vec2 out{at.x - p.x, at.y - p.y};
    // A zero offset has no direction, so the rotation is left as it was.
    if (out.SqrLength() > 0) self.SetRotation(std::atan2(out.y, out.x) * engine::math::Rad2Deg);
}
