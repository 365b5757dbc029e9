#pragma once
// The data each hero blade carries: its bit and its strength. Readers look for it from the touching
// collider's object up through its parents, so blade colliders sit on child objects, never on roots.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
}

namespace Player {

class PlayerAttack : public engine::Behaviour {
public:
    static constexpr int kZero = 0;
    static constexpr int kOne = 1;
    static constexpr int kNoBit = 2;

    int AttackCategory = kZero;  ///< 0 = bit Zero, 1 = bit One, 2 = no bit
    int AttackDamage = 1;

    /// The PlayerAttack of a touching collider: on its object or a parent; null for a root collider.
    static PlayerAttack* FindOn(const engine::Collider& collider);

    REFLECT_TYPE(PlayerAttack)
};

}  // namespace Player
