/*
 * Registers the blade data and finds it from a touching collider.
 */
#include "game/combat/PlayerAttack.h"

#include "engine/physics/Collider.h"

namespace Player {

REGISTER_COMPONENT(PlayerAttack)
void PlayerAttack::Reflect(engine::TypeBuilder<PlayerAttack>& t) {
    t.Field("AttackCategory", &PlayerAttack::AttackCategory);
    t.Field("AttackDamage", &PlayerAttack::AttackDamage);
}

PlayerAttack* PlayerAttack::FindOn(const engine::Collider& collider) {
    engine::SceneObject& obj = collider.sceneObject();
    // Tested before the search, so a PlayerAttack on a root object itself is not returned.
    if (!obj.parent()) return nullptr;
    return obj.GetComponentInParent<PlayerAttack>(true);
}

}  // namespace Player
