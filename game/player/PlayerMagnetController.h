#pragma once
// The hero's magnetic polarity (0 = Zero, 1 = One, 2 = none) and the polarity of the zone it stands in.
// Together they give the jump factor handed to PlayerController::MultiplyJumpHeight: 2 in a zone of the
// hero's own polarity (repelled: twice as high and long), 0.5 in one of the other (attracted), 1 otherwise.
// While the hero has a polarity the indicator sprite flickers; the animator's int "magnetic" picks its look.
//
// Sits on a child of the hero; setters, zones, mines and bosses find it in the hero's object or children.
// Zones may overlap: every zone the hero is in is kept, and the newest one decides.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
class SpriteRenderer;
}  // namespace engine

namespace Player {

class PlayerController;

class PlayerMagnetController : public engine::Behaviour {
public:
    static constexpr int kZero = 0, kOne = 1, kNone = 2;
    /// Zones the hero can be inside at once before the oldest is forgotten.
    static constexpr int kZoneCapacity = 8;

    int magnetic = kNone;            ///< the hero's polarity; read by mines and bosses
    float blinkTime = 0.033333335f;  ///< seconds of game time between indicator toggles
    float blinkCounter = 0;          ///< game time of the next toggle

    /// Gives the hero a polarity (0, 1 or 2; anything else is logged and taken as 2) and rescales its jump.
    /// Safe inside physics callbacks.
    void SetMagnetic(int polarity);
    /// The hero entered a zone of that polarity (1 positive, 0 negative) that gives no identity of its own
    /// (a data-wired call); OnExitMagnetZone() ends the newest such entry.
    void OnEnterMagnetZone(int magneticField) { EnterZone(nullptr, magneticField); }
    void OnExitMagnetZone() { ExitZone(nullptr); }
    /// The hero entered or left the zone `zone` (any stable address naming it). Entering a zone it is
    /// already in makes that zone the newest again; leaving one it is not in changes nothing.
    void EnterZone(const void* zone, int magneticField);
    void ExitZone(const void* zone);

    /// Polarity of the zone that decides the jump (the newest entered), 2 outside every zone.
    int fieldMagnitude() const { return _fieldMagnitude; }
    /// The factor last handed to the movement.
    float jumpFactor() const { return _jumpFactor; }
    int zoneCount() const { return static_cast<int>(_zonePolarities.size()); }

    void Awake() override;
    void Update() override;

private:
    /// Recomputes the factor from the polarity and the deciding zone and hands it to the movement.
    void ChangePlayerGravity();

    int _fieldMagnitude = kNone;
    float _jumpFactor = 1;
    std::vector<const void*> _zoneKeys;  // oldest first; parallel to _zonePolarities
    std::vector<int> _zonePolarities;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::SpriteRenderer> _sp;
    engine::Ref<engine::AnimationController> _animator;
    bool _missingControllerLogged = false;

    REFLECT_TYPE(PlayerMagnetController)
};

}  // namespace Player
