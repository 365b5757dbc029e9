#pragma once
// Marker on an enemy's attack area (or one of its parents): how much health the hero loses per hit.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class EnemyAttack : public engine::Behaviour {
public:
    int AttackDamage = 10;  ///< hero health lost per hit

    REFLECT_TYPE(EnemyAttack)
};
