#pragma once
// CheckPoint: moves the respawn point the first time the hero touches it (lighting its screen and playing
// its sound), heals the hero on every entry, and shows an interaction hint while the hero stands in it and
// no dialog is open. The respawn point is the checkpoint's own position, taken as the hero's centre: place
// its origin where a standing hero's centre is. After a restart from the pause panel the checkpoints taken
// before it come back lit.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace Player {
class PlayerController;
}
namespace engine {
class AudioSource;
}

class CheckPoint : public engine::Behaviour {
public:
    bool isActive = false;
    engine::Ref<engine::SceneObject> screenObject;  ///< switched on when the checkpoint activates
    engine::Ref<engine::SceneObject> dialogHint;    ///< shown while the hero stands here; may be empty
    engine::Ref<engine::AudioSource>
        activateSound;  ///< its clip played once, when the checkpoint activates; may be empty

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Start() override;
    void Update() override;

private:
    void ShowHint(bool show);
    engine::Ref<Player::PlayerController> player;
    REFLECT_TYPE(CheckPoint)
};
