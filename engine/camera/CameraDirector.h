#pragma once
// CameraDirector: in LateFrame (after every LateUpdate) it updates the enabled virtual cameras, takes the
// one of highest priority as live (ties: the latest enabled), blends the Camera from the previous one over
// `blendTime` seconds of game time, and adds the live one's noise. In BeforeRender it raises beforeRender,
// every frame, headless too, so backdrops can place themselves for the camera of that very frame.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraDirector : public System {
public:
    void LateFrame() override;
    void BeforeRender() override;
    void OnSceneLoaded() override;

    /// Raised every frame before drawing with the main camera (not raised when there is none). Listeners may
    /// move objects; the drawing that follows sees them.
    Event<Camera&> beforeRender;
    float blendTime = 0.5f;  ///< seconds of game time

    /// The live virtual camera of the last update; null when none.
    VirtualCamera* live() const { return live_.get(); }
    bool blending() const { return blendLeft_ > 0; }

    void Register(VirtualCamera* vc);
    void Unregister(VirtualCamera* vc);
    long NextActivation() { return ++activations_; }

private:
    std::vector<VirtualCamera*> cameras_;
    Ref<VirtualCamera> live_;
    Vec2 blendFromPos_{0, 0};
    float blendFromSize_ = 5;
    float blendLeft_ = 0;
    Vec2 outPos_{0, 0};
    float outSize_ = 5;
    bool hasOutput_ = false;
    long activations_ = 0;
};

}  // namespace engine
