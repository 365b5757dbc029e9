#include "game/bosses/BossHealthTextController.h"

#include <algorithm>
#include <cstdio>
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
    // Written into the text's own buffer: a line rebuilt every frame must not allocate every frame.
    char line[64];
    const int n = std::snprintf(line, sizeof line, "SHIELD: %d HEALTH: %d", shield, bossController->health);
    if (n > 0) text->text.assign(line, static_cast<size_t>(std::min<int>(n, sizeof line - 1)));
}
