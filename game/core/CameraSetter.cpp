/*
 * Eases the orthographic size of a virtual camera towards a requested value and sets the gain of a
 * camera noise. Awake looks up both components, each request checks the one it needs, and a zoom
 * then runs as a routine that changes the size frame by frame. A missing component or a refused
 * size is logged once per object, so a repeated event does not flood the log.
 */
#include "game/core/CameraSetter.h"

#include <cmath>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(CameraSetter)

void CameraSetter::Reflect(engine::TypeBuilder<CameraSetter>& t) {
    t.Field("zoomTime", &CameraSetter::zoomTime);
    t.Private("_virtualCamera", &CameraSetter::_virtualCamera);
    t.Private("_noise", &CameraSetter::_noise);
    t.Private("_targetSize", &CameraSetter::_targetSize);
    t.Private("_timeLeft", &CameraSetter::_timeLeft);
    t.Private("_rate", &CameraSetter::_rate);
    t.Operation("SetCameraOrthographicSize", &CameraSetter::SetCameraOrthographicSize);
    t.Operation("SetCameraShake", &CameraSetter::SetCameraShake);
}

void CameraSetter::Awake() {
    _virtualCamera = GetComponent<engine::VirtualCamera>();
    _noise = GetComponent<engine::CameraNoise>();
    if (!_noise) _noise = GetComponentInChildren<engine::CameraNoise>(true);
}

void CameraSetter::SetCameraOrthographicSize(float size) {
    if (!_virtualCamera) {
        if (!_warnedNoCamera) engine::Log::Warning(engine::Runtime::Describe(this) + ": no VirtualCamera to zoom");
        _warnedNoCamera = true;
        return;
    }
    // A lens of no height would draw nothing sensible; the request is a data mistake.
    if (!(size > 0)) {
        // The negated test above also catches NaN, which `size <= 0` would let through.
        if (!_warnedBadSize)
            engine::Log::Warning(engine::Runtime::Describe(this) + ": refused zoom to size " + std::to_string(size));
        _warnedBadSize = true;
        return;
    }
    // Two running zooms would pull the size towards different targets, so the old one ends first.
    StopAllRoutines();
    StartRoutine(CameraOrthographicSetter(size, zoomTime));
}

void CameraSetter::SetCameraShake(float strength) {
    if (!_noise) {
        if (!_warnedNoNoise) engine::Log::Warning(engine::Runtime::Describe(this) + ": no CameraNoise to shake");
        _warnedNoNoise = true;
        return;
    }
    _noise->amplitudeGain = strength;
}

engine::Routine CameraSetter::CameraOrthographicSetter(float target, float time) {
    _targetSize = target;
    _timeLeft = time;
    // From size 5 to 8 in 0.5 seconds the rate is 6, so a frame of 0.1 seconds moves 0.6. A time
    // of 0 or less skips the division and the loop.
    _rate = time > 0 ? std::abs(target - _virtualCamera->orthographicSize) / time : 0;
    while (_timeLeft > 0) {
        // The step comes after the wait, so the frame the request arrived in counts once.
        co_await engine::EndOfFrame();
        // The camera may have gone during the wait, so it is tested again before each use.
        if (!_virtualCamera) co_return;
        float dt = engine::Time::deltaTime();
        float& size = _virtualCamera->orthographicSize;
        float step = _rate * dt;
        // The last step lands on the target instead of swinging past it.
        size = std::abs(target - size) <= step ? target : size + (target > size ? step : -step);
        _timeLeft -= dt;
    }
    if (_virtualCamera) _virtualCamera->orthographicSize = target;
    _timeLeft = 0;
}
