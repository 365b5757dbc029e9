/*
 * Registers the enemy damage value so that scenes can set it.
 */
#include "game/combat/EnemyAttack.h"

REGISTER_COMPONENT(EnemyAttack)
void EnemyAttack::Reflect(engine::TypeBuilder<EnemyAttack>& t) { t.Field("AttackDamage", &EnemyAttack::AttackDamage); }
