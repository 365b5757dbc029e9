#pragma once
// A magnet setter: a pad whose trigger area gives the hero the polarity `setTarget` when it steps in. While
// the hero stands on it the animator's "isOn" is set and the pad's looping hum (the AudioSource on the same
// object) is heard; leaving it silences the pad, and the hero keeps its new polarity. The hero is seen on
// "Player" and, while it drops through a platform, on "PlayerDownPlatform".
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
class AudioSource;
class Collider;
}  // namespace engine

class MagnetSetterController : public engine::Behaviour {
public:
    engine::LayerMask layerMask;                        ///< who the setter acts on; set at wake
    int setTarget = 0;                                  ///< polarity given: 0 Zero, 1 One, 2 none
    engine::Ref<engine::AnimationController> animator;  ///< optional; bool "isOn" while the hero is on it
    engine::Ref<engine::AudioSource> audioSource;       ///< taken from this object at wake; optional

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool isOn() const { return _insideColliders > 0; }

private:
    void Show(bool on);

    int _insideColliders = 0;
    bool _missingLogged = false;

    REFLECT_TYPE(MagnetSetterController)
};
