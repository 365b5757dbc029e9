#pragma once
// PickupFeedback: makes a pickup answer the hero. The first time an object on the layer "Player" enters
// its trigger it plays `sound`, hides every sprite of its object and children, and removes the object
// after `removeAfter` seconds, long enough for the sound to finish. The pickup's own behaviour (an
// enabler beside it) does the rest.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AudioSource;
}

class PickupFeedback : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> sound;  ///< its clip played on pickup; may be empty
    float removeAfter = 1.f;                 ///< seconds of game time

    bool taken() const { return _taken; }

    void Awake() override;
    /// Safe inside physics callbacks: hiding and destroying take effect after the dispatch.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _playerLayer = -1;
    bool _taken = false;
    REFLECT_TYPE(PickupFeedback)
};
