/*
 * Holds references to the hero's object, body box and health, all filled by Set, which both
 * finders go through. Queries look at the live object each time, so a hero that is deactivated and
 * later reactivated is picked up again without a new search.
 */
#include "game/enemies/HeroTarget.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"

REGISTER_STRUCT(HeroTarget)
void HeroTarget::Reflect(engine::TypeBuilder<HeroTarget>& t) {
    t.Private("transform", &HeroTarget::transform);
    t.Private("collider", &HeroTarget::collider);
    t.Private("health", &HeroTarget::health);
}

void HeroTarget::Set(engine::SceneObject* hero) {
    transform = hero;
    // Cleared first, so a new hero lacking a solid box or health doesn't inherit the previous
    // one's.
    collider = nullptr;
    health = nullptr;
    if (!hero) return;
    health = hero->GetComponent<Player::PlayerHealth>();
    // The hero's own box, not one of its blades' trigger boxes.
    for (auto& c : hero->components()) {
        auto* box = dynamic_cast<engine::Collider*>(c.get());
        // The first non-trigger collider on the hero's own object wins; children aren't searched.
        if (box && !box->isTrigger) {
            collider = box;
            break;
        }
    }
}

bool HeroTarget::FindByController(engine::Runtime& runtime) {
    auto* controller = runtime.FindObjectOfType<Player::PlayerController>();
    Set(controller ? &controller->sceneObject() : nullptr);
    return static_cast<bool>(transform);
}

bool HeroTarget::FindByTag(engine::Runtime& runtime) {
    Set(runtime.FindWithTag("Player"));
    return static_cast<bool>(transform);
}

bool HeroTarget::Present() const {
    const engine::SceneObject* hero = transform.get();
    return hero && !hero->IsDestroying() && hero->activeInHierarchy();
}

bool HeroTarget::Alive() const {
    if (!Present()) return false;
    const Player::PlayerHealth* h = health.get();
    // A hero without a PlayerHealth counts as alive for as long as it is present.
    return !h || h->Health() > 0;
}

engine::Vec3 HeroTarget::Position() const { return Present() ? transform->transform.position() : engine::Vec3{}; }

// For an absent hero this measures to the world origin, so callers test Present() first.
float HeroTarget::DistanceFrom(engine::Vec3 from) const { return (Position() - from).Length(); }

float HeroTarget::GapTo(const engine::Collider* own, engine::Vec3 ownPosition) const {
    const engine::Collider* hero = collider.get();
    // Boxes are compared only while both are simulated; otherwise the distance between origins
    // stands in.
    if (own && hero && own->simulated() && hero->simulated())
        return engine::Bounds::Distance(own->bounds(), hero->bounds());
    return DistanceFrom(ownPosition);
}
