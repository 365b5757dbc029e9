#pragma once
// A magnet zone: a tall trigger column of one polarity growing up from the object's origin. While the hero
// is inside, its PlayerMagnetController scales the jump (twice in a zone of its own polarity, half in one of
// the other). The zone counts the hero's colliders inside, so it says "left" once, after the last one; when
// the zone is switched off or destroyed with the hero inside (a field flipping under it) it says "left" too.
// The hero is seen on "Player" and, while it drops through a platform, on "PlayerDownPlatform".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/data/Reflection.h"

namespace engine {
class BoxCollider;
class Collider;
class ParticleSystem;
class SceneObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine
namespace Player {
class PlayerMagnetController;
}

class MagnetZoneController : public engine::Behaviour {
public:
    engine::LayerMask layerMask;                         ///< who the zone acts on; set at wake
    bool isPositive = false;                             ///< the zone's polarity: true One, false Zero
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< shows one of `sprites`, picked at wake
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    float height = 20;                                         ///< world units, the column's extent upwards
    engine::Ref<engine::SceneObject> zoneSprite;               ///< child with the visible column's sprite renderer
    engine::Ref<engine::BoxCollider> boxCollider;              ///< the trigger area
    engine::Ref<engine::ParticleSystem> magnetParticleSystem;  ///< particles rising through the column

    int Polarity() const { return isPositive ? 1 : 0; }
    /// Fits the collider, the column sprite and the particles' lifetime to `height`.
    void UpdateHeight();

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    Player::PlayerMagnetController* MagnetOf(engine::Collider& other);

    engine::Ref<Player::PlayerMagnetController> _inside;  // the hero in the zone, if any
    int _insideColliders = 0;
    bool _missingLogged = false;

    REFLECT_TYPE(MagnetZoneController)
};
