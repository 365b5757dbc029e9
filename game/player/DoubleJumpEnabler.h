#pragma once
// A trigger area that gives the hero (layer "Player") two jumps when it enters.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
}

namespace Player {

class DoubleJumpEnabler : public engine::Behaviour {
public:
    static constexpr int kJumps = 2;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _playerLayer = -1;
    REFLECT_TYPE(DoubleJumpEnabler)
};

}  // namespace Player
