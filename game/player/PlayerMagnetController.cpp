/*
 * Keeps the hero's polarity and a list of the magnet zones it stands in, and turns the two into
 * one jump factor for the movement. SetMagnetic, EnterZone and ExitZone change one side of that
 * pair and then call ChangePlayerGravity, which recomputes the factor from scratch. Zones lie in
 * two parallel vectors, oldest first, so each insertion and removal must touch both at the same
 * index. Update only flickers the indicator sprite and has no part in the jump.
 */
#include "game/player/PlayerMagnetController.h"

#include <algorithm>
#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerController.h"

namespace Player {

REGISTER_COMPONENT(PlayerMagnetController)
void PlayerMagnetController::Reflect(engine::TypeBuilder<PlayerMagnetController>& t) {
    using P = PlayerMagnetController;
    t.Field("magnetic", &P::magnetic);
    t.Field("blinkTime", &P::blinkTime);
    t.Field("blinkCounter", &P::blinkCounter);
    t.Private("_fieldMagnitude", &P::_fieldMagnitude);
    t.Private("_jumpFactor", &P::_jumpFactor);
    t.Private("_zonePolarities", &P::_zonePolarities);
    t.Private("_playerController", &P::_playerController);
    t.Private("_sp", &P::_sp);
    t.Private("_animator", &P::_animator);
    t.Operation("SetMagnetic", &P::SetMagnetic);
    t.Operation("OnEnterMagnetZone", &P::OnEnterMagnetZone);
    t.Operation("OnExitMagnetZone", &P::OnExitMagnetZone);
}

namespace {
// kNone fails here on purpose of both callers: SetMagnetic admits it by a separate test, while
// EnterZone refuses a zone without a polarity.
bool IsPolarity(int p) { return p == PlayerMagnetController::kZero || p == PlayerMagnetController::kOne; }
}  // namespace

void PlayerMagnetController::Awake() {
    magnetic = kNone;
    _fieldMagnitude = kNone;
    _zoneKeys.clear();
    _zonePolarities.clear();
    // EnterZone drops an entry before it would pass kZoneCapacity, so after this reservation the
    // vectors never have to grow.
    _zoneKeys.reserve(kZoneCapacity);
    _zonePolarities.reserve(kZoneCapacity);
    _playerController = GetComponentInParent<PlayerController>(true);
    _sp = GetComponent<engine::SpriteRenderer>();
    _animator = GetComponent<engine::AnimationController>();
    if (!_playerController)
        engine::Log::Error("PlayerMagnetController finds no PlayerController on " + sceneObject().Path() +
                           " or its parents; polarity cannot change the jump");
    if (_animator) _animator->SetInteger("magnetic", magnetic);
}

void PlayerMagnetController::SetMagnetic(int polarity) {
    if (!IsPolarity(polarity) && polarity != kNone) {
        engine::Log::Warning("PlayerMagnetController: polarity " + std::to_string(polarity) +
                             " is not 0, 1 or 2; taken as none");
        polarity = kNone;
    }
    magnetic = polarity;
    if (_animator) _animator->SetInteger("magnetic", magnetic);
    ChangePlayerGravity();
}

void PlayerMagnetController::EnterZone(const void* zone, int magneticField) {
    if (!IsPolarity(magneticField)) {
        engine::Log::Warning("PlayerMagnetController: zone polarity " + std::to_string(magneticField) +
                             " is not 0 or 1; the zone is ignored");
        return;
    }
    // Re-entering a known zone moves it to the newest place instead of counting it twice.
    if (zone) {
        // Null keys skip this search, so anonymous entries pile up and each needs its own exit.
        auto it = std::find(_zoneKeys.begin(), _zoneKeys.end(), zone);
        if (it != _zoneKeys.end()) {
            // The index is taken before the erase, which invalidates the iterator.
            auto i = it - _zoneKeys.begin();
            _zoneKeys.erase(it);
            _zonePolarities.erase(_zonePolarities.begin() + i);
        }
    }
    // Runs after the duplicate is removed, so re-entering a known zone in a full list pushes out
    // no other. A later ExitZone with a forgotten zone's address finds nothing and returns.
    if (static_cast<int>(_zoneKeys.size()) >= kZoneCapacity) {
        _zoneKeys.erase(_zoneKeys.begin());
        _zonePolarities.erase(_zonePolarities.begin());
    }
    _zoneKeys.push_back(zone);
    _zonePolarities.push_back(magneticField);
    ChangePlayerGravity();
}

void PlayerMagnetController::ExitZone(const void* zone) {
    // The newest entry under that key: for anonymous entries, the last one made.
    for (size_t i = _zoneKeys.size(); i-- > 0;) {
        if (_zoneKeys[i] != zone) continue;
        _zoneKeys.erase(_zoneKeys.begin() + static_cast<std::ptrdiff_t>(i));
        _zonePolarities.erase(_zonePolarities.begin() + static_cast<std::ptrdiff_t>(i));
        ChangePlayerGravity();
        return;
    }
}

void PlayerMagnetController::ChangePlayerGravity() {
    // Example: a hero of polarity 0 enters a zone of 1, then one of 0. The last entry is 0, so the
    // factor is 2; leaving that zone uncovers the 1 and gives 0.5; leaving both gives 1.
    _fieldMagnitude = _zonePolarities.empty() ? kNone : _zonePolarities.back();
    float factor = 1;
    if (magnetic != kNone && _fieldMagnitude != kNone) factor = magnetic == _fieldMagnitude ? 2.f : 0.5f;
    _jumpFactor = factor;
    if (PlayerController* pc = _playerController.get()) {
        pc->MultiplyJumpHeight(factor);
    } else if (!_missingControllerLogged) {
        _missingControllerLogged = true;
        engine::Log::Error("PlayerMagnetController on " + sceneObject().Path() + " has no PlayerController");
    }
}

void PlayerMagnetController::Update() {
    if (magnetic == kNone) return;
    if (engine::Time::time() <= blinkCounter) return;
    if (engine::SpriteRenderer* sp = _sp.get()) sp->SetEnabled(!sp->enabled());
    // The next toggle counts from now, not from the missed deadline, so a frame of 0.1 s causes
    // one toggle instead of three.
    blinkCounter = engine::Time::time() + blinkTime;
}

}  // namespace Player
