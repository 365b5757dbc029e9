#pragma once
// A hurt area that spares a hero of its own polarity: a boss's laser of bit One passes through a hero of
// polarity One and burns any other. Each physics step it switches its collider on or off by the hero's
// polarity (a hero without one, polarity none, is always hurt).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
}
namespace Player {
class PlayerMagnetController;
}

class MagneticHurtArea : public engine::Behaviour {
public:
    int polarity = 1;                            ///< 0 Zero or 1 One: the polarity it spares
    engine::Ref<engine::Collider> hurtCollider;  ///< the trigger that hurts; this object's when not set

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    /// Whether the hero is hurt by it now.
    bool Hurts() const;

private:
    engine::Ref<Player::PlayerMagnetController> _hero;
    REFLECT_TYPE(MagneticHurtArea)
};
