/*
 * Chooses the live virtual camera each LateFrame and writes its framing to the main Camera.
 * Virtual cameras register themselves while enabled; the output of one frame is remembered as the
 * starting point of a possible blend in a later one. Noise goes on last, and only into the
 * Camera's position.
 */
#include "engine/camera/CameraDirector.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
const bool g_registered = RegisterSystem([](Runtime&) { return std::make_unique<CameraDirector>(); });
}

void CameraDirector::Register(VirtualCamera* vc) {
    if (std::find(cameras_.begin(), cameras_.end(), vc) == cameras_.end()) cameras_.push_back(vc);
}

void CameraDirector::Unregister(VirtualCamera* vc) { std::erase(cameras_, vc); }

void CameraDirector::OnSceneLoaded() {
    // A new scene starts on its own camera: no blend from the old one.
    hasOutput_ = false;
    blendLeft_ = 0;
    live_ = nullptr;
}

void CameraDirector::LateFrame() {
    Camera* cam = Camera::main();
    if (!cam) return;
    float dt = Time::deltaTime();
    float aspect = Camera::aspect();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vc : cameras_) {
        if (!vc->isActiveAndEnabled()) continue;
        // Those that are not live are updated too, so one that takes over is already following its
        // target.
        vc->UpdateState(dt, aspect);
        if (!best || vc->priority > best->priority ||
            (vc->priority == best->priority && vc->activation() > best->activation()))
            best = vc;
    }
    if (!best) {
        // hasOutput_ stays set, so the next live camera blends from the last framing instead of
        // cutting.
        live_ = nullptr;
        return;
    }
    if (best != live_.get()) {
        if (hasOutput_ && blendTime > 0) {
            // Starting from the last output, not the old camera's state, keeps a switch in the
            // middle of a blend free of jumps.
            blendFromPos_ = outPos_;
            blendFromSize_ = outSize_;
            blendLeft_ = blendTime;
        }
        live_ = best;
    }
    Vec2 pos = best->state();
    float size = best->orthographicSize;
    if (blendLeft_ > 0) {
        blendLeft_ = std::max(0.f, blendLeft_ - dt);
        float t = 1.f - blendLeft_ / blendTime;
        // Smoothstep eases both ends: with blendTime 0.5 and 0.375 left, t is 0.25 and s about
        // 0.16.
        float s = t * t * (3.f - 2.f * t);
        pos = Vec2::Lerp(blendFromPos_, pos, s);
        size = math::Lerp(blendFromSize_, size, s);
    }
    // Stored before the noise is added, so a shake never becomes part of the next blend's start.
    outPos_ = pos;
    outSize_ = size;
    hasOutput_ = true;
    CameraNoise* noise = best->GetComponent<CameraNoise>();
    if (!noise) noise = best->GetComponentInChildren<CameraNoise>();
    if (noise && noise->enabled()) {
        noise->Advance(dt);
        pos += noise->Offset();
    }
    Vec3 p = cam->transform().position();
    // Depth stays the camera's own, and an unchanged position is not written again.
    if (p.x != pos.x || p.y != pos.y) cam->transform().SetPosition(Vec3{pos, p.z});
    cam->orthographicSize = size;
}

void CameraDirector::BeforeRender() {
    if (Camera* cam = Camera::main()) beforeRender.Invoke(*cam);
}

}  // namespace engine
