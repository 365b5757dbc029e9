/*
 * Sets the jump count of a hero that enters the trigger, using the layer number Awake looked up to
 * filter.
 */
#include "game/player/DoubleJumpEnabler.h"

#include "engine/core/Project.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"

namespace Player {

REGISTER_COMPONENT(DoubleJumpEnabler)
void DoubleJumpEnabler::Reflect(engine::TypeBuilder<DoubleJumpEnabler>& t) {
    t.Private("_playerLayer", &DoubleJumpEnabler::_playerLayer);
}

void DoubleJumpEnabler::Awake() { _playerLayer = engine::Layers::NameToLayer("Player"); }

void DoubleJumpEnabler::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& obj = other.sceneObject();
    if (obj.layer() != _playerLayer) return;
    // The count refills _jumpsLeft only at a ground contact, so entering in mid-air adds no jump
    // yet.
    if (auto* controller = obj.GetComponent<PlayerController>()) controller->SetJumpNumbers(kJumps);
}

}  // namespace Player
