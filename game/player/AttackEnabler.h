#pragma once
// A trigger area that sets the hero's three attack ability flags when the hero (layer "Player") enters it.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
}

namespace Player {

class AttackEnabler : public engine::Behaviour {
public:
    bool _attackAbility = true;
    bool _groundSpecialAttackAbility = true;
    bool _airSpecialAttackAbility = true;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _playerLayer = -1;
    REFLECT_TYPE(AttackEnabler)
};

}  // namespace Player
