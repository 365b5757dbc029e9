#pragma once
// A floating mine of one polarity that reacts to the hero's: within reactRange it drifts towards a hero of
// the other polarity and flees one of its own. Its hurt box (a child with an EnemyAttack) is on unless the
// hero shares its polarity, decided once per physics step. A hero of another polarity (none included)
// touching it sets it off once: the renderer throws sparks and the mine is gone 0.2 s later. Out of range
// or facing a hero without polarity it coasts and slows down by `drag`.
#include "engine/core/Object.h"
#include "game/enemies/EnemyController.h"

namespace engine {
class SceneObject;
}
namespace Player {
class PlayerMagnetController;
}
class MagnetMineRenderer;

class MagnetMineController : public EnemyController {
public:
    int magnetic = 0;                                     ///< the mine's polarity: 0 Zero, 1 One
    float moveSpeed = 3;                                  ///< world units per second towards an opposite hero
    float runAwayMoveSpeed = 10;                          ///< world units per second away from a same one
    float reactRange = 5;                                 ///< world units; farther heroes are ignored
    float drag = 2;                                       ///< per second, slowing the mine while it does not steer
    engine::Ref<engine::SceneObject> enemyAttackHurtBox;  ///< the child carrying the hurt box

    /// Seconds between the touch and the mine's removal.
    static constexpr float kExplodeDelay = 0.2f;
    /// Share of the speed difference closed per physics step (unit mass).
    static constexpr float kSteering = 0.25f;

    int Magnetic() const { return magnetic; }
    bool exploding() const { return _exploding; }

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    /// Whether the hurt box should be on this step, and the steering target when the mine steers.
    bool Steer(engine::Vec2& target) const;

    engine::Ref<Player::PlayerMagnetController> _playerMagnet;
    engine::Ref<engine::SceneObject> _hero;
    engine::Ref<MagnetMineRenderer> _renderer;
    bool _exploding = false;

    REFLECT_TYPE(MagnetMineController)
};
