#pragma once
// The head boss's status line: "SHIELD: n HEALTH: n", the head's shield health and the right answers the
// boss still needs (a shield broken below zero shows 0). Left unchanged while either partner is missing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Text;
}
class EnemyHealth;
class MHBossController;

class BossHealthTextController : public engine::Behaviour {
public:
    engine::Ref<EnemyHealth> bossShield;
    engine::Ref<MHBossController> bossController;
    engine::Ref<engine::Text> text;

    void Update() override;

    REFLECT_TYPE(BossHealthTextController)
};
