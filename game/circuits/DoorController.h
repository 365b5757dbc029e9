#pragma once
// DoorController: a two-phase door on an enemy-like object (EnemyHealth, EnemyRenderer, a box collider).
// Breaking its shell opens it onto a core that only a charged blow of the right bit destroys; the wrong bit
// closes the shell again, and it must be broken anew.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "game/enemies/EnemyHealth.h"

namespace engine {
class BoxCollider;
}
class EnemyRenderer;

class DoorController : public engine::Behaviour {
public:
    EnemyHealth::EnemyType type = EnemyHealth::EnemyType::ZeroShield;  ///< the core's health type
    float bufferTime = 0.5f;                                           ///< seconds from the shell breaking to the core
    engine::Ref<engine::SceneObject> coreAnimation;                    ///< shown while the core can be struck
    int deathCount = 0;
    std::shared_ptr<engine::Template> doorDeathEffect;  ///< the renderer's, held back while the shell breaks

    void Awake() override;
    void OnDestroy() override;
    /// The door's health died: the shell, then the core.
    void OnDeath();
    /// The core took the wrong bit: the shell closes again.
    void OnWrong();

private:
    engine::Routine RestInTime();
    void ShowCore(bool show);
    engine::Ref<EnemyRenderer> _renderer;
    engine::Ref<EnemyHealth> _health;
    engine::Ref<engine::BoxCollider> _collider;
    REFLECT_TYPE(DoorController)
};
