#pragma once
// Base of every enemy's presentation: a short material flash on every hit, the "HurtTrigger" and "Dead"
// animator triggers, and the death effect (a corpse, a burst) spawned mirrored by the killing blow.
// EnemyHealth calls the two hooks; kinds override them and waking. Every part is optional: without an
// animator no trigger is set, without a sprite renderer nothing flashes, without a death effect nothing
// is left behind.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace engine {
class AnimationController;
class Material;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

class EnemyRenderer : public engine::Behaviour {
public:
    engine::Ref<engine::AnimationController> animator;        ///< optional; takes "HurtTrigger" and "Dead"
    engine::Ref<engine::SceneObject> animationRootTransform;  ///< the visual root kinds mirror to face
    engine::Ref<engine::SpriteRenderer> spriteRenderer;       ///< optional; the body sprite that flashes
    std::shared_ptr<engine::Material> flashMaterial;          ///< the flash look; a white "Flash" when unset
    std::shared_ptr<engine::Template> deathEffect;            ///< optional; spawned on death, mirrored by the blow

    /// Seconds of game time a flash lasts (one fifteenth of a second).
    static constexpr float kBlinkTime = 0.06666667f;

    /// Remembers the sprite's own material. Overrides call this first.
    void Awake() override;
    /// Puts the sprite's own material back when a flash is cut short.
    void OnDisable() override;
    /// The shield took damage: flash and set "HurtTrigger". May run inside a physics callback.
    virtual void SetHurtTrigger();
    /// The enemy died; dir is +1 when it lies right of the attack, else -1. Flashes, sets "Dead" and spawns
    /// `deathEffect` at this object's world position with local scale (dir, 1, 1). May run inside a
    /// physics callback.
    virtual void SetDeadTrigger(float dir);
    /// Shows the flash material for kBlinkTime, then the sprite's own again.
    virtual engine::Routine Blink();

protected:
    /// Starts one flash (overlapping flashes each restore the material when their own wait ends).
    void StartBlink();
    /// Spawns the death effect mirrored by dir; returns it, or nullptr without one.
    engine::SceneObject* SpawnDeathEffect(float dir);

    std::shared_ptr<engine::Material> _normalMaterial;  // the sprite's own material, taken at wake
    int _blinking = 0;                                  // flashes under way

    REFLECT_TYPE(EnemyRenderer)
};
