#pragma once
// The hero as an enemy senses it: found once when the enemy wakes, then asked each step where it is and how
// far away. A hero deactivated by its death counts as absent until it respawns, so no enemy chases or aims
// at a hero that is not there. Distances in world units.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
class Runtime;
class SceneObject;
}  // namespace engine
namespace Player {
class PlayerHealth;
}

struct HeroTarget {
    engine::Ref<engine::SceneObject> transform;  ///< the hero's object, or none
    engine::Ref<engine::Collider> collider;      ///< the hero's body box, used for reach
    engine::Ref<Player::PlayerHealth> health;    ///< the hero's health, when it has one

    /// Takes the one PlayerController of the scene as the hero; false (and nothing kept) without one.
    bool FindByController(engine::Runtime& runtime);
    /// Takes the object tagged "Player" as the hero; false without one.
    bool FindByTag(engine::Runtime& runtime);

    /// Takes this object as the hero (none: no hero).
    void Set(engine::SceneObject* hero);

    /// The hero exists and is active in the scene.
    bool Present() const;
    /// Present and, when it has a PlayerHealth, with health left.
    bool Alive() const;
    /// The hero's world position (zero when absent).
    engine::Vec3 Position() const;
    /// Straight distance between the hero's origin and `from`.
    float DistanceFrom(engine::Vec3 from) const;
    /// Gap between the hero's box and `own` (0 when they touch). Origins differ between bodies (the hero's
    /// is its centre, a walker's its feet), so a reach is measured between the boxes; without either box,
    /// between the origins.
    float GapTo(const engine::Collider* own, engine::Vec3 ownPosition) const;

    static void Reflect(engine::TypeBuilder<HeroTarget>& t);
};
