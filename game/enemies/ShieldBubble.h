#pragma once
// ShieldBubble: shows the bubble an enemy wears (every sprite of its own object and children, a digit on
// a coloured bubble too) only while the enemy's EnemyHealth, found among the parents, is alive with its
// shield up. It follows the shield each frame, so a shield that breaks, comes back or dies with its enemy
// shows at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class EnemyHealth;
namespace engine {
class SpriteRenderer;
}

class ShieldBubble : public engine::Behaviour {
public:
    bool shown() const { return _shown; }

    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool show);
    engine::Ref<EnemyHealth> _health;
    std::vector<engine::Ref<engine::SpriteRenderer>> _sprites;
    bool _shown = true;
    REFLECT_TYPE(ShieldBubble)
};
