#include "game/enemies/EnemyController.h"

REGISTER_COMPONENT(EnemyController)
void EnemyController::Reflect(engine::TypeBuilder<EnemyController>&) {}

void EnemyController::KnockOff(engine::Vec2 direction) { (void)direction; }
