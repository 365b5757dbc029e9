/*
 * Keeps one collider's enabled flag in step with a comparison between the hero's polarity and its
 * own. Awake must have found both before OnEnable and FixedUpdate apply the result, and since each
 * physics step writes the flag again, a value set elsewhere does not last.
 */
#include "game/bosses/MagneticHurtArea.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMagnetController.h"

REGISTER_COMPONENT(MagneticHurtArea)
void MagneticHurtArea::Reflect(engine::TypeBuilder<MagneticHurtArea>& t) {
    t.Field("polarity", &MagneticHurtArea::polarity);
    t.Field("hurtCollider", &MagneticHurtArea::hurtCollider);
    t.Private("_hero", &MagneticHurtArea::_hero);
}

void MagneticHurtArea::Awake() {
    if (!hurtCollider) hurtCollider = GetComponent<engine::Collider>();
    if (!hurtCollider) engine::Log::Warning("MagneticHurtArea on " + sceneObject().Path() + " has no collider");
    // Looked up once; while the reference is empty, Hurts() answers true.
    engine::SceneObject* hero = runtime().FindWithTag("Player");
    _hero = hero ? hero->GetComponentInChildren<Player::PlayerMagnetController>(true) : nullptr;
}

// Decided before the first step it is on, so a laser switched on over a hero of its polarity never touches it.
void MagneticHurtArea::OnEnable() { FixedUpdate(); }

bool MagneticHurtArea::Hurts() const {
    const Player::PlayerMagnetController* hero = _hero.get();
    return !hero || hero->magnetic != polarity;
}

void MagneticHurtArea::FixedUpdate() {
    if (engine::Collider* c = hurtCollider.get()) c->SetEnabled(Hurts());
}
