#pragma once
// Zoom and shake for scene events and timeline signals, on the object of the scene's virtual camera (add
// it through the camera section's `components`). A zoom eases the lens to a new size over zoomTime seconds
// of scaled frame time, so it holds while paused; a new zoom replaces a running one from the current size.
// A shake sets the gain of the camera noise on this object or its children; 0 stops it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace engine {
class CameraNoise;
class VirtualCamera;
}  // namespace engine

class CameraSetter : public engine::Behaviour {
public:
    float zoomTime = 0.5f;  ///< seconds of scaled frame time a zoom takes; 0 or less: at once

    void Awake() override;
    /// Zooms the lens to `size` world units (half the visible height); a size of 0 or less is refused.
    void SetCameraOrthographicSize(float size);
    /// Sets the shake's amplitude gain; 0 stops the shake.
    void SetCameraShake(float strength);

private:
    engine::Routine CameraOrthographicSetter(float target, float time);

    engine::Ref<engine::VirtualCamera> _virtualCamera;
    engine::Ref<engine::CameraNoise> _noise;
    float _targetSize = 0;
    float _timeLeft = 0;
    float _rate = 0;  // size units per second of the running zoom
    bool _warnedNoCamera = false;
    bool _warnedNoNoise = false;
    bool _warnedBadSize = false;
    REFLECT_TYPE(CameraSetter)
};
