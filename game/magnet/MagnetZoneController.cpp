/*
 * Remembers one hero and how many of its colliders are inside, and reports to its
 * PlayerMagnetController on the first entry and the last exit. Both trigger events pass through
 * MagnetOf, so they agree on who counts. _inside and _insideColliders must change together, or a
 * hero would be told too early, or not at all, that it left. UpdateHeight is separate from this
 * and derives the zone's shape from height.
 */
#include "game/magnet/MagnetZoneController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerMagnetController.h"

REGISTER_COMPONENT(MagnetZoneController)
void MagnetZoneController::Reflect(engine::TypeBuilder<MagnetZoneController>& t) {
    using Z = MagnetZoneController;
    t.Private("layerMask", &Z::layerMask);
    t.Field("isPositive", &Z::isPositive);
    t.Field("spriteRenderer", &Z::spriteRenderer);
    t.Field("sprites", &Z::sprites);
    t.Field("height", &Z::height);
    t.Field("zoneSprite", &Z::zoneSprite);
    t.Field("boxCollider", &Z::boxCollider);
    t.Field("magnetParticleSystem", &Z::magnetParticleSystem);
    t.Private("_inside", &Z::_inside);
    t.Private("_insideColliders", &Z::_insideColliders);
    t.Operation("UpdateHeight", &Z::UpdateHeight);
}

void MagnetZoneController::Awake() {
    layerMask = engine::LayerMask::GetMask({"Player", "PlayerDownPlatform"});
    if (engine::SpriteRenderer* sr = spriteRenderer.get()) {
        // An empty list has no index to draw, so the renderer keeps the sprite it already has.
        if (sprites.empty())
            engine::Log::Warning("MagnetZoneController on " + sceneObject().Path() + " has no sprites to show");
        else sr->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
    }
    // A designer sets only `height`; the column, collider and particles follow it.
    if (boxCollider) UpdateHeight();
}

// Other layers give null silently; a hero layer without the component also gives null, but warns
// once per zone.
Player::PlayerMagnetController* MagnetZoneController::MagnetOf(engine::Collider& other) {
    engine::SceneObject& obj = other.sceneObject();
    if (!layerMask.Contains(obj.layer())) return nullptr;
    // Inactive ones too: a hero switched off as it dies leaves the zone as an inactive object.
    auto* magnet = obj.GetComponentInChildren<Player::PlayerMagnetController>(true);
    if (!magnet && !_missingLogged) {
        _missingLogged = true;
        engine::Log::Warning("MagnetZoneController on " + sceneObject().Path() + ": " + obj.Path() +
                             " has no PlayerMagnetController");
    }
    return magnet;
}

void MagnetZoneController::OnTriggerEnter(engine::Collider& other) {
    Player::PlayerMagnetController* magnet = MagnetOf(other);
    if (!magnet) return;
    // A further collider of the same hero only raises the count. Two colliders entering and
    // leaving take it through 1, 2, 1, 0, with one EnterZone at the start and one ExitZone at the
    // end.
    if (_inside.get() == magnet) {
        ++_insideColliders;
        return;
    }
    // The zone can remember only one hero, so the previous one is told it left before the new one
    // takes its place.
    if (Player::PlayerMagnetController* previous = _inside.get()) previous->ExitZone(this);
    _inside = magnet;
    // The count is set, not raised, so nothing is carried over from a previous hero.
    _insideColliders = 1;
    magnet->EnterZone(this, Polarity());
}

void MagnetZoneController::OnTriggerExit(engine::Collider& other) {
    Player::PlayerMagnetController* magnet = MagnetOf(other);
    // Exits of a hero that is not the remembered one are ignored, for example after another has
    // replaced it or OnDisable has cleared it.
    if (!magnet || _inside.get() != magnet) return;
    if (--_insideColliders > 0) return;
    _inside = nullptr;
    _insideColliders = 0;
    magnet->ExitZone(this);
}

void MagnetZoneController::OnDisable() {
    // A switched-off trigger hears no exit of its own, so the hero is told here.
    if (Player::PlayerMagnetController* magnet = _inside.get()) magnet->ExitZone(this);
    _inside = nullptr;
    _insideColliders = 0;
}

void MagnetZoneController::UpdateHeight() {
    engine::BoxCollider* box = boxCollider.get();
    if (!box) {
        engine::Log::Warning("MagnetZoneController on " + sceneObject().Path() + " has no boxCollider to fit");
        return;
    }
    box->SetSize({box->size.x, height});
    // The offset is measured to the box's centre, so half the height puts its lower edge at the
    // origin: a height of 20 gives an offset of 10 and a span from 0 to 20.
    box->SetOffset({0, height / 2});
    if (engine::SceneObject* column = zoneSprite.get()) {
        column->transform.localPosition = {0, height / 2, 0};
        if (auto* sr = column->GetComponent<engine::SpriteRenderer>()) sr->size = box->size;
    }
    if (engine::ParticleSystem* ps = magnetParticleSystem.get()) {
        // The speed is a divisor below, so zero or less leaves the lifetime unchanged. Otherwise a
        // particle lives for its travel time plus 0.1 s: height 20 at speed 5 gives 4.1 s.
        if (ps->startSpeed <= 0)
            engine::Log::Warning("MagnetZoneController on " + sceneObject().Path() +
                                 ": particles without a start speed never cross the column");
        else ps->startLifetime = height / ps->startSpeed + 0.1f;
    }
}
