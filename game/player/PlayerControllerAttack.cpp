// PlayerController: the two bit buttons, charging, the choice of attack, the blades and the attack step.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/player/PlayerController.h"

namespace Player {

const char* AttackTypeName(AttackType type) {
    switch (type) {
        case AttackType::SingleSlash: return "SingleSlash";
        case AttackType::DoubleSlash: return "DoubleSlash";
        case AttackType::TripleSlash: return "TripleSlash";
        case AttackType::RunSlash: return "RunSlash";
        case AttackType::AirSlash: return "AirSlash";
        case AttackType::RiseSlash: return "RiseSlash";
        case AttackType::DownSlash: return "DownSlash";
        case AttackType::SpinSlash: return "SpinSlash";
        case AttackType::FallSlash: return "FallSlash";
        case AttackType::None: return "None";
    }
    // Reached only by a value outside the enum, such as a number cast to it; the switch has no
    // default.
    return "None";
}

void PlayerController::OnAttack_Zero(engine::InputValue value) { OnAttackButton(0, value); }
void PlayerController::OnAttack_One(engine::InputValue value) { OnAttackButton(1, value); }

// Every press attacks at once; a release after AttackChargeTime of holding adds a charged attack. Only one
// button charges at a time: the other one, if still held, starts charging when this one is let go.
void PlayerController::OnAttackButton(int bit, engine::InputValue value) {
    // The references let one body serve both buttons: writes to held, charging and stamp land in
    // the fields of the button given by bit. otherHeld is a plain copy because it is only read.
    bool& held = bit ? _isAttackButtonDown_One : _isAttackButtonDown_Zero;
    bool& charging = bit ? IsAttackDown_One : IsAttackDown_Zero;
    float& stamp = bit ? _lastAttackTimeStamp_One : _lastAttackTimeStamp_Zero;
    bool otherHeld = bit ? _isAttackButtonDown_Zero : _isAttackButtonDown_One;
    bool& otherCharging = bit ? IsAttackDown_Zero : IsAttackDown_One;
    float& otherStamp = bit ? _lastAttackTimeStamp_Zero : _lastAttackTimeStamp_One;

    if (value.isPressed()) {
        held = true;
        // A press during a dialog is recorded as held but does not attack. A repeated press of a
        // button that is already charging is ignored, so its start time is not moved.
        if (onDialog || charging) return;
        if (!otherCharging) charging = true;
        stamp = engine::Time::time();
        RequestAttack(bit, false);
        return;
    }
    held = false;
    if (onDialog) return;
    if (charging) {
        charging = false;
        // The press has already made its own attack, so this one comes on top. With a charge time
        // of 0.5, a press at 10.0 released at 10.3 adds nothing, while a release at 10.6 adds the
        // charged attack.
        if (engine::Time::time() - stamp >= AttackChargeTime) RequestAttack(bit, true);
    }
    if (otherHeld && !otherCharging) {
        otherCharging = true;
        // The charge counts from now, not from the earlier press. If the other button went down at
        // 10.2 and this one is released at 10.6, the other is charged from 11.1 on.
        otherStamp = engine::Time::time();
    }
}

// First chooses type, clip and stopwatch into locals, then commits them together at the end, so a
// refused request leaves the running attack untouched.
void PlayerController::RequestAttack(int bit, bool charged) {
    // A charged release interrupts any attack regardless of its cooldown.
    if (!_attackAbility || !(_attackStopwatch->IsReady() || charged)) return;
    if (_state == PlayerState::Hit) return;

    bool grounded = IsGrounded();
    AttackType type = AttackType::None;
    int clip = 0;
    Common::FixedStopwatch* stopwatch = nullptr;
    bool freeze = false;
    // Charged attacks depend only on ground contact and ignore the state, which is why they can
    // replace an attack in progress.
    if (charged) {
        if (grounded) type = AttackType::TripleSlash, clip = 3, stopwatch = &ComboTripleStopwatch, freeze = true;
        else type = AttackType::AirSlash, clip = 3, stopwatch = &AirStopwatch;
    } else if (_state == PlayerState::Movement) {
        if (!grounded) type = AttackType::SpinSlash, clip = 0, stopwatch = &SpinStopwatch;
        else if (_desiredDirection.x == 0)
            type = AttackType::SingleSlash, clip = 0, stopwatch = &ComboSingleStopwatch, freeze = true;
        else type = AttackType::RunSlash, clip = 0, stopwatch = &RunStopwatch;
    } else {
        // An uncharged press gets here only if the running attack's stopwatch is ready again
        // before the attack has ended; that gap is the combo window. Single leads to double,
        // double to triple.
        switch (_attack) {
            case AttackType::SingleSlash:
                // No freeze is requested for follow-ups: the single slash that opened the combo
                // set _movementFreeze, and it stays set until ExitAttackState.
                type = AttackType::DoubleSlash, clip = 1, stopwatch = &ComboDoubleStopwatch;
                break;
            case AttackType::DoubleSlash:
                type = AttackType::TripleSlash, clip = 2, stopwatch = &ComboTripleStopwatch;
                break;
            case AttackType::RunSlash:
            case AttackType::AirSlash:
            case AttackType::SpinSlash: return;  // these have no follow-up
            default:
                // Only reachable when a scene gives an attack a cooldown shorter than its duration.
                engine::Log::Error(std::string("Wrong!!!! Combo System Break on ") + AttackTypeName(_attack));
                // Restarts the same attack with its uncharged blade, without counting it as a new
                // one.
                _attackStopwatch->Split();
                ChangeBlade(bit, false);
                return;
        }
    }

    _attack = type;
    ++_attackCount;
    if (attackAudioPlayer) attackAudioPlayer->PlayIndexedSound(clip);
    // Must be repointed before Split, so that the new attack's stopwatch is started and not the
    // previous one's. canAttack and AttackCompletion follow this pointer too.
    _attackStopwatch = stopwatch;
    if (freeze) _movementFreeze = true;
    if (_state == PlayerState::Movement) _state = PlayerState::Attack;
    _attackStopwatch->Split();
    // Comes after _attack is set, because ChangeBlade picks the blade from it.
    ChangeBlade(bit, charged);
}

void PlayerController::ChangeBlade(int bit, bool charged) {
    // The old blade goes off before the new one comes on. When both are the same object, it is
    // switched off and on again.
    if (_attackBlade && _attackBlade->activeSelf()) _attackBlade->SetActive(false);
    const engine::Ref<engine::SceneObject>* pick = nullptr;
    switch (_attack) {
        case AttackType::SingleSlash: pick = bit ? &ComboSingleBlade_One : &ComboSingleBlade_Zero; break;
        case AttackType::DoubleSlash: pick = bit ? &ComboDoubleBlade_One : &ComboDoubleBlade_Zero; break;
        case AttackType::TripleSlash:
            // A combo finisher and a charged ground attack share the type TripleSlash, so only
            // this flag tells their blades apart.
            if (charged) pick = bit ? &GroundChargedBlade_One : &GroundChargedBlade_Zero;
            else pick = bit ? &ComboTripleBlade_One : &ComboTripleBlade_Zero;
            break;
        case AttackType::RunSlash: pick = bit ? &RunBlade_One : &RunBlade_Zero; break;
        case AttackType::AirSlash: pick = bit ? &AirChargedBlade_One : &AirChargedBlade_Zero; break;
        case AttackType::SpinSlash: pick = bit ? &SpinBlade_One : &SpinBlade_Zero; break;
        case AttackType::None: engine::Log::Warning("No blade here?"); break;
        default: break;  // keeps the previous blade
    }
    if (pick) _attackBlade = *pick;
    // A blade slot left empty in the scene is accepted: the attack then runs without a blade.
    if (_attackBlade) _attackBlade->SetActive(true);
}

void PlayerController::UpdateAttackState() {
    if (_movementFreeze) {
        // Standing attacks hold the hero in place: it only falls.
        engine::Vec2 v = _body->velocity();
        // Removes all horizontal speed in one step, unlike the gradual approach in
        // UpdateMovementState.
        _body->AddImpulse({-v.x, FallingChange(v.y)});
    } else {
        UpdateMovementState();
    }

    bool end;
    switch (_attack) {
        case AttackType::RunSlash:
            end = _attackStopwatch->IsFinished() || _desiredDirection.x == 0;  // letting go ends it at once
            break;
        case AttackType::AirSlash:
        // An air attack outlasts its stopwatch while the hero is still rising, and landing ends it
        // early.
        case AttackType::SpinSlash: end = (_attackStopwatch->IsFinished() && Velocity().y < 0) || IsGrounded(); break;
        default: end = _attackStopwatch->IsFinished(); break;
    }
    if (end) ExitAttackState();
}

void PlayerController::ExitAttackState() {
    // The pointer keeps aiming at this stopwatch after the attack, so canAttack has a valid one to
    // ask.
    _attackStopwatch->Reset();  // the next press is not held back by this attack's cooldown
    if (_attackBlade && _attackBlade->activeSelf()) _attackBlade->SetActive(false);
    _attackBlade = nullptr;
    // Only here is the freeze lifted, so each way out of a standing attack must pass through this
    // method or the hero could neither jump nor walk during its next attack.
    _movementFreeze = false;
    _state = PlayerState::Movement;
    _attack = AttackType::None;
}

}  // namespace Player
