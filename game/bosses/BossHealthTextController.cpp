#include "game/bosses/BossHealthTextController.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "game/bosses/MHBossController.h"
#include "game/enemies/EnemyHealth.h"

REGISTER_COMPONENT(BossHealthTextController)
void BossHealthTextController::Reflect(engine::TypeBuilder<BossHealthTextController>& t) {
    t.Field("bossShield", &BossHealthTextController::bossShield);
    t.Field("bossController", &BossHealthTextController::bossController);
    t.Field("text", &BossHealthTextController::text);
}

void BossHealthTextController::Update() {
    if (!bossShield || !bossController || !text) return;
    // A finishing blow takes the shield below zero; the line shows it broken, not in debt.
    const int shield = std::max(0, bossShield->health);
    text->text = "SHIELD: " + std::to_string(shield) + " HEALTH: " + std::to_string(bossController->health);
}
