// PlayerController: the hit reaction. A hit throws the hero away from the attacker, stuns it for the hit
// stopwatch's cooldown and keeps it invincible for its duration; both run from the same split.
#include "game/player/PlayerController.h"

namespace Player {

void PlayerController::EnterHitState(float collisionPositionX) {
    if (IsInvicible()) return;
    if (_state == PlayerState::Attack) ExitAttackState();
    _state = PlayerState::Hit;
    float d = transform().position().x - collisionPositionX >= 0 ? 1.f : -1.f;
    hitStopwatch.Split();
    if (!_body) return;
    engine::Vec2 v = _body->velocity();
    _body->AddImpulse({bounceBackStrength.x * d - v.x, bounceBackStrength.y - v.y});
}

void PlayerController::UpdateHitState() {
    // The knock-back arc: horizontal speed kept, falling gravity, no steering.
    engine::Vec2 v = _body->velocity();
    _body->AddImpulse({0, FallingChange(v.y)});
    if (hitStopwatch.IsReady()) {
        _movementFreeze = false;
        _state = PlayerState::Movement;
    }
}

}  // namespace Player
