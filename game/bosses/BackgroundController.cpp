/*
 * Moves the backdrop layers from the camera's travel. Start records each layer's position and
 * vertical factor, then subscribes to the camera director, whose callback does the placing;
 * without a main camera it never subscribes. The first callback fixes the camera's starting point,
 * and each one computes positions afresh from the recorded starts, so rounding errors and wraps do
 * not build up. The per-layer vectors share their index with backgroundObjects, so layers must not
 * be reordered after Start.
 */
#include "game/bosses/BackgroundController.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

REGISTER_STRUCT(BackgroundObject)
REGISTER_COMPONENT(BackgroundController)

void BackgroundObject::Reflect(engine::TypeBuilder<BackgroundObject>& t) {
    t.Field("objectTransform", &BackgroundObject::objectTransform);
    t.Field("offsetMultiplier", &BackgroundObject::offsetMultiplier);
    t.Field("warpAround", &BackgroundObject::warpAround);
    t.Field("warpAroundSizeX", &BackgroundObject::warpAroundSizeX);
    t.Field("warpAroundSizeY", &BackgroundObject::warpAroundSizeY);
}

void BackgroundController::Reflect(engine::TypeBuilder<BackgroundController>& t) {
    t.Field("backgroundObjects", &BackgroundController::backgroundObjects);
    t.Field("useGlobalYOffsetMultiplier", &BackgroundController::useGlobalYOffsetMultiplier);
    t.Field("globalYOffsetMultiplier", &BackgroundController::globalYOffsetMultiplier);
    t.Private("startPosition", &BackgroundController::startPosition);
    t.Private("cameraOffset", &BackgroundController::cameraOffset);
    t.Private("camStartPosition", &BackgroundController::camStartPosition);
    t.Private("yOffsetMultipliers", &BackgroundController::yOffsetMultipliers);
}

namespace {

// Whole tiles of `size` that bring the layer back within one tile of the camera; none when the axis does
// not wrap.
float WrapJump(float cameraTravel, float layerTravel, float size) {
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (!(size > 0)) return 0;
    float d = cameraTravel - layerTravel;
    // Rounds the gap towards zero in whole tiles, alike in both directions. With camera travel 25,
    // layer travel 5 and size 8, the gap is 20, which holds 2 whole tiles: the jump is 16 and the
    // layer ends 4 behind.
    return (d >= 0 ? 1.f : -1.f) * size * std::floor(std::abs(d) / size);
}

}  // namespace

void BackgroundController::Start() {
    // Sized for all layers, including those without an object, so the indices stay aligned.
    startPosition.assign(backgroundObjects.size(), engine::Vec3{0, 0, 0});
    yOffsetMultipliers.assign(backgroundObjects.size(), 1.f);
    for (size_t i = 0; i < backgroundObjects.size(); ++i) {
        BackgroundObject& layer = backgroundObjects[i];
        // Blends between full following and the layer's own fraction. A layer at 0.4 with a global
        // value of 0.5 gets 1 - 0.6 * 0.5 = 0.7.
        yOffsetMultipliers[i] = 1 - (1 - layer.offsetMultiplier) * globalYOffsetMultiplier;
        if (!layer.objectTransform) {
            engine::Log::Warning(engine::Runtime::Describe(this) + ": background layer " + std::to_string(i) +
                                 " has no object");
            continue;
        }
        startPosition[i] = layer.objectTransform->transform.position();
        // A wrap of no size would divide by zero; that axis stays put instead.
        if (layer.warpAround && (!(layer.warpAroundSizeX > 0) || !(layer.warpAroundSizeY > 0)))
            engine::Log::Warning(engine::Runtime::Describe(this) + ": layer " + layer.objectTransform->name +
                                 " wraps with a tile size of 0 or less; that axis does not wrap");
    }
    cam = engine::Camera::main();
    if (!cam) {
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no main camera; the backdrop stays still");
        return;
    }
    if (auto* director = runtime().GetSystem<engine::CameraDirector>()) {
        director->beforeRender.Subscribe(this, &BackgroundController::BackgroundObjectsUpdate);
        _subscribed = true;
    }
}

// Unsubscribes only if Start got as far as subscribing, so the director does not keep calling a
// destroyed component.
void BackgroundController::OnDestroy() {
    if (!_subscribed) return;
    if (auto* director = runtime().GetSystem<engine::CameraDirector>())
        director->beforeRender.Unsubscribe(this, &BackgroundController::BackgroundObjectsUpdate);
    _subscribed = false;
}

void BackgroundController::BackgroundObjectsUpdate(engine::Camera&) {
    if (!cam) return;
    engine::Vec3 c = cam->transform().position();
    if (!_camStartTaken) {
        camStartPosition = c;
        _camStartTaken = true;
    }
    cameraOffset = {c.x - camStartPosition.x, c.y - camStartPosition.y, 0};
    // The second bound leaves out layers added after Start, which have no recorded start position.
    for (size_t i = 0; i < backgroundObjects.size() && i < startPosition.size(); ++i) {
        BackgroundObject& layer = backgroundObjects[i];
        if (!layer.objectTransform) continue;
        float m = layer.offsetMultiplier;
        float my = useGlobalYOffsetMultiplier ? yOffsetMultipliers[i] : m;
        engine::Vec3 start = startPosition[i];
        engine::Vec3 p{start.x + cameraOffset.x * m, start.y + cameraOffset.y * my, start.z};
        if (layer.warpAround) {
            p.x += WrapJump(cameraOffset.x, p.x - start.x, layer.warpAroundSizeX);
            p.y += WrapJump(cameraOffset.y, p.y - start.y, layer.warpAroundSizeY);
        }
        engine::Transform& t = layer.objectTransform->transform;
        engine::Vec3 now = t.position();
        // Skips the write when the layer is already in place, as when the camera stands still.
        if (now.x != p.x || now.y != p.y) t.SetPosition(p);
    }
}
