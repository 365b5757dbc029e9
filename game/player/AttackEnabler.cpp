/*
 * Overwrites the ability flags of a PlayerController that enters the trigger with the values
 * configured on this component. Awake resolves the layer number first, OnTriggerEnter then drops
 * other layers before it looks for the controller.
 */
#include "game/player/AttackEnabler.h"

#include "engine/core/Project.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"

namespace Player {

REGISTER_COMPONENT(AttackEnabler)
void AttackEnabler::Reflect(engine::TypeBuilder<AttackEnabler>& t) {
    t.Field("_attackAbility", &AttackEnabler::_attackAbility);
    t.Field("_groundSpecialAttackAbility", &AttackEnabler::_groundSpecialAttackAbility);
    t.Field("_airSpecialAttackAbility", &AttackEnabler::_airSpecialAttackAbility);
    t.Private("_playerLayer", &AttackEnabler::_playerLayer);
}

void AttackEnabler::Awake() { _playerLayer = engine::Layers::NameToLayer("Player"); }

void AttackEnabler::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& obj = other.sceneObject();
    if (obj.layer() != _playerLayer) return;
    auto* controller = obj.GetComponent<PlayerController>();
    if (!controller) return;
    // All three flags are written on each entry, so one configured as false takes that ability
    // away.
    controller->SetAttackAbility(_attackAbility);
    controller->SetGroundSpecialAttackAbility(_groundSpecialAttackAbility);
    controller->SetAirSpecialAttackAbility(_airSpecialAttackAbility);
}

}  // namespace Player
