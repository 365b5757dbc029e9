// PlayerController: wake-up, the per-step dispatch, contact classification, movement, jumping and the input
// handlers other than the attack buttons.
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsCodecs.h"
#include "game/audio/RandomAudioPlayer.h"

namespace Player {

using engine::Vec2;
using engine::Vec3;

REGISTER_COMPONENT(PlayerController)
void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    using P = PlayerController;
    t.Field("maxWalkCos", &P::maxWalkCos);
    t.Field("walkSpeed", &P::walkSpeed);
    t.Field("dashStopwatch", &P::dashStopwatch);
    t.Field("dashMultiplier", &P::dashMultiplier);
    t.Field("originalJumpHeight", &P::originalJumpHeight);
    t.Field("originalTimeToJumpApex", &P::originalTimeToJumpApex);
    t.Field("jumpHeight", &P::jumpHeight);
    t.Field("timeToJumpApex", &P::timeToJumpApex);
    t.Field("maxFallSpeed", &P::maxFallSpeed);
    t.Field("numberOfJumps", &P::numberOfJumps);
    t.Field("gravityMultiplier", &P::gravityMultiplier);
    t.Field("jumpStopwatch", &P::jumpStopwatch);
    t.Field("shouldRefresh", &P::shouldRefresh);
    t.Private("_gravity", &P::_gravity);
    t.Private("_jumpVelocity", &P::_jumpVelocity);
    t.Field("bounceBackStrength", &P::bounceBackStrength);
    t.Field("hitStopwatch", &P::hitStopwatch);
    t.Field("AttackChargeTime", &P::AttackChargeTime);
    t.Field("ComboSingleStopwatch", &P::ComboSingleStopwatch);
    t.Field("ComboDoubleStopwatch", &P::ComboDoubleStopwatch);
    t.Field("ComboTripleStopwatch", &P::ComboTripleStopwatch);
    t.Field("RunStopwatch", &P::RunStopwatch);
    t.Field("AirStopwatch", &P::AirStopwatch);
    t.Field("SpinStopwatch", &P::SpinStopwatch);
    t.Field("ComboSingleBlade_Zero", &P::ComboSingleBlade_Zero);
    t.Field("ComboSingleBlade_One", &P::ComboSingleBlade_One);
    t.Field("ComboDoubleBlade_Zero", &P::ComboDoubleBlade_Zero);
    t.Field("ComboDoubleBlade_One", &P::ComboDoubleBlade_One);
    t.Field("ComboTripleBlade_Zero", &P::ComboTripleBlade_Zero);
    t.Field("ComboTripleBlade_One", &P::ComboTripleBlade_One);
    t.Field("RunBlade_Zero", &P::RunBlade_Zero);
    t.Field("RunBlade_One", &P::RunBlade_One);
    t.Field("SpinBlade_Zero", &P::SpinBlade_Zero);
    t.Field("SpinBlade_One", &P::SpinBlade_One);
    t.Field("AirChargedBlade_Zero", &P::AirChargedBlade_Zero);
    t.Field("AirChargedBlade_One", &P::AirChargedBlade_One);
    t.Field("GroundChargedBlade_Zero", &P::GroundChargedBlade_Zero);
    t.Field("GroundChargedBlade_One", &P::GroundChargedBlade_One);
    t.Field("Blade", &P::Blade);
    t.Private("_attackAbility", &P::_attackAbility);
    t.Private("_groundSpecialAttackAbility", &P::_groundSpecialAttackAbility);
    t.Private("_airSpecialAttackAbility", &P::_airSpecialAttackAbility);
    t.Private("State", &P::_state);
    t.Private("Attack", &P::_attack);
    t.Private("DesiredDirection", &P::_desiredDirection);
    t.Private("FacingDirection", &P::_facingDirection);
    t.Private("_body", &P::_body);
    t.Private("_contactFilter", &P::_contactFilter);
    t.Private("_groundContact", &P::_groundContact);
    t.Private("_ceilingContact", &P::_ceilingContact);
    t.Private("_wallContact", &P::_wallContact);
    t.Private("_contacts", &P::_contacts);
    t.Private("_attackStopwatch", &P::_attackStopwatch);
    t.Private("_attackBlade", &P::_attackBlade);
    t.Private("_wantsToJump", &P::_wantsToJump);
    t.Private("IsAttackDown_Zero", &P::IsAttackDown_Zero);
    t.Private("IsAttackDown_One", &P::IsAttackDown_One);
    t.Private("_isAttackButtonDown_Zero", &P::_isAttackButtonDown_Zero);
    t.Private("_isAttackButtonDown_One", &P::_isAttackButtonDown_One);
    t.Private("LastAttackTimeStamp_Zero", &P::_lastAttackTimeStamp_Zero);
    t.Private("LastAttackTimeStamp_One", &P::_lastAttackTimeStamp_One);
    t.Private("_wasOnTheGround", &P::_wasOnTheGround);
    t.Private("_movementFreeze", &P::_movementFreeze);
    t.Private("_jumpsLeft", &P::_jumpsLeft);
    t.Private("_platformLayer", &P::_platformLayer);
    t.Field("onDialog", &P::onDialog);
    t.Field("doubleJumpEffect", &P::doubleJumpEffect);
    t.Field("jumpingAudioPlayer", &P::jumpingAudioPlayer);
    t.Field("attackAudioPlayer", &P::attackAudioPlayer);

    // OnMove is overloaded, so the cast is needed to pick the InputValue version; a plain member
    // pointer would be ambiguous.
    t.Operation("OnMove", static_cast<void (P::*)(engine::InputValue)>(&P::OnMove));
    t.Operation("OnJump", &P::OnJump);
    t.Operation("OnInteract", &P::OnInteract);
    t.Operation("OnDash", &P::OnDash);
    t.Operation("OnUIStart", &P::OnUIStart);
    t.Operation("OnUIConfirm", &P::OnUIConfirm);
    t.Operation("OnAttack_Zero", &P::OnAttack_Zero);
    t.Operation("OnAttack_One", &P::OnAttack_One);
    t.Operation("SetOnDialog", &P::SetOnDialog);
    t.Operation("SetJumpNumbers", &P::SetJumpNumbers);
    t.Operation("MultiplyJumpHeight", &P::MultiplyJumpHeight);
    t.Operation("SetAttackAbility", &P::SetAttackAbility);
    t.Operation("SetGroundSpecialAttackAbility", &P::SetGroundSpecialAttackAbility);
    t.Operation("SetAirSpecialAttackAbility", &P::SetAirSpecialAttackAbility);
    t.Operation("EnterHitState", &P::EnterHitState);
}

// ---- wake and dispatch ----

void PlayerController::Awake() {
    _body = GetComponent<engine::Body>();
    if (!_body) engine::Log::Error("PlayerController needs a Body on its own object: " + sceneObject().Path());
    if (!jumpingAudioPlayer)
        engine::Log::Warning("PlayerController has no jumpingAudioPlayer: " + sceneObject().Path());
    if (!attackAudioPlayer) engine::Log::Warning("PlayerController has no attackAudioPlayer: " + sceneObject().Path());
    // FindContacts compares against the platform layer, while OnMove switches the hero between the
    // other two.
    _platformLayer = engine::Layers::NameToLayer("Platform");
    _playerLayer = engine::Layers::NameToLayer("Player");
    _playerDownPlatformLayer = engine::Layers::NameToLayer("PlayerDownPlatform");

    _contactFilter = engine::ContactFilter{};
    _contactFilter.layerMask = engine::LayerMask::GetMask({"Ground", "Wall", "Enemy", "Platform"});
    _contactFilter.useLayerMask = true;
    // Trigger areas must not count as ground, walls or ceilings.
    _contactFilter.useTriggers = false;

    // Loaded values of these two fields are overwritten here. This has to come before
    // RecomputeJump, which divides by timeToJumpApex, and that is 0 by default.
    jumpHeight = originalJumpHeight;
    timeToJumpApex = originalTimeToJumpApex;
    RecomputeJump();

    jumpStopwatch.Reset();
    _attackStopwatch->Reset();
    hitStopwatch.Reset();
    dashStopwatch.Reset();
}

// Drops the input state, so a hero that is enabled again does not go on walking, holding a jump or
// charging from input given before.
void PlayerController::OnDisable() {
    _wantsToJump = false;
    IsAttackDown_Zero = false;
    IsAttackDown_One = false;
    _desiredDirection = {0, 0};
}

void PlayerController::FixedUpdate() {
    // Runs ahead of the state update, so a changed jump height and its gravity apply within the
    // same step.
    if (shouldRefresh) {
        RecomputeJump();
        shouldRefresh = false;
    }
    if (!_body) return;  // reported at wake
    // Has to precede the dispatch because the state updates read these contacts. The input
    // handlers also read them through IsGrounded, and see the result of the latest step until the
    // next one replaces it.
    FindContacts();
    switch (_state) {
        case PlayerState::Movement: UpdateMovementState(); break;
        case PlayerState::Attack: UpdateAttackState(); break;
        case PlayerState::Hit: UpdateHitState(); break;
    }
}

void PlayerController::RecomputeJump() {
    // From h = g * t * t / 2, the gravity that brings the body to rest at height h after time t.
    // With the defaults, 2 * 3.4375 / 0.3667 / 0.3667 is about 51.14, and the launch speed below
    // is 51.14 * 0.3667 = 18.75. The apex time must not be zero.
    _gravity = 2 * jumpHeight / timeToJumpApex / timeToJumpApex;
    _jumpVelocity = _gravity * timeToJumpApex;
    // The timed rise lasts just as long as the climb to the apex, so the two must change together.
    jumpStopwatch.duration = timeToJumpApex;
}

// Scales from the original values, so repeated calls do not add up and a g of 1 restores the
// normal jump. With g = 2 the height is 6.875 and the launch speed stays 18.75. Keep g above zero,
// since the apex time becomes a divisor.
void PlayerController::MultiplyJumpHeight(float g) {
    jumpHeight = originalJumpHeight * g;
    timeToJumpApex = originalTimeToJumpApex * g;
    shouldRefresh = true;
}

// ---- properties ----

bool PlayerController::IsJumping() const { return !jumpStopwatch.IsFinished() || Velocity().y > 1; }

// A ground contact can still be present just after takeoff, so a running jump overrules it.
bool PlayerController::IsGrounded() const { return _groundContact.has_value() && !IsJumping(); }

Vec2 PlayerController::Velocity() const { return _body ? _body->velocity() : Vec2{}; }

// ---- contacts ----

void PlayerController::FindContacts() {
    // Contacts hold for one step only; without the reset a hero that walked off a ledge would stay
    // grounded.
    _groundContact.reset();
    _ceilingContact.reset();
    _wallContact.reset();
    // The clamp keeps the loop inside the fixed array whatever count comes back.
    int count = std::clamp(_body->GetContacts(_contactFilter, _contacts.data(), kContactCapacity), 0, kContactCapacity);
    // The limits tighten as contacts are accepted, so ceiling and wall each keep the most downward
    // normal that reached their branch, while ground keeps the last match. With maxWalkCos at 0.5,
    // a first contact with an upward part of 0.7 is ground, 0.1 is a wall and -0.8 is a ceiling.
    float ceilingLimit = -maxWalkCos;
    float wallLimit = maxWalkCos;
    float heroY = transform().position().y;
    for (int i = 0; i < count; ++i) {
        const engine::ContactPoint& c = _contacts[i];
        const engine::SceneObject* touched = c.collider ? &c.collider->sceneObject() : nullptr;
        bool onPlatform = touched && touched->layer() == _platformLayer;
        float up = c.normal.y;  // dot with (0, 1)
        if (up > maxWalkCos) {
            // A one-way platform is ground only once the hero's origin is a unit above the platform's.
            if (onPlatform && touched->transform.position().y > heroY - 1) continue;
            _groundContact = c;
        } else if (up < ceilingLimit) {
            // One-way platforms never count as a ceiling, so a jump from below is not cut short by
            // them.
            if (onPlatform) continue;
            _ceilingContact = c;
            ceilingLimit = up;
        } else if (up <= wallLimit) {
            // Their sides do not count as walls either, so they do not stop the steering in
            // UpdateMovementState.
            if (onPlatform) continue;
            _wallContact = c;
            wallLimit = up;
        }
    }
}

// ---- movement ----

float PlayerController::FallingChange(float vy) const {
    // Returns a change rather than a speed because the callers pass it to AddImpulse. Near the cap
    // the change shrinks: at -26 with a 0.02 s step, gravity would give about -27.02, the cap
    // holds -26.25 and the result is -0.25. A body already falling at -30 gets +3.75, back to the
    // cap.
    float next = std::max(vy - _gravity * gravityMultiplier * engine::Time::fixedDeltaTime(), -maxFallSpeed);
    return next - vy;
}

void PlayerController::UpdateMovementState() {
    Vec2 v = _body->velocity();
    // Repeated each step, so a direction held from before the dialog began does not keep the hero
    // walking.
    if (onDialog) _desiredDirection = {0, 0};
    // With no horizontal input neither branch runs and the hero keeps its last facing.
    if (_desiredDirection.x > 0) _facingDirection = 1;
    else if (_desiredDirection.x < 0) _facingDirection = -1;
    if (Blade) Blade->transform.SetLocalScale(Vec3{static_cast<float>(_facingDirection), 1, 1});

    float dy;
    // Tested before the ground contact, because a contact left over at takeoff would otherwise
    // refill the jumps just spent. Clearing _wasOnTheGround here also keeps the ledge branch below
    // from charging a second jump for the same takeoff.
    if (_wantsToJump && IsJumping()) {
        // The held rise: plain gravity, and a head bump ends the timed part at once.
        _wasOnTheGround = false;
        dy = -(_gravity * engine::Time::fixedDeltaTime());
        if (_ceilingContact) jumpStopwatch.Reset();
    } else if (_groundContact) {
        _wasOnTheGround = true;
        // The only place where jumps are refilled, so a change to numberOfJumps waits for this
        // branch.
        _jumpsLeft = numberOfJumps;
        dy = 0;
    } else {
        // Leaving a ledge without jumping costs one jump.
        if (_wasOnTheGround) {
            // Clearing the flag makes the charge happen once per fall: with two jumps, walking off
            // a ledge leaves one for the air.
            _wasOnTheGround = false;
            --_jumpsLeft;
        }
        // Without a held rise, upward speed is cancelled in a single step, which is how an early
        // release makes a lower jump: rising at 10 gives a change of -10, and the fall begins on
        // the next step.
        dy = v.y > 0 ? -v.y : FallingChange(v.y);
    }

    float target = _desiredDirection.x * walkSpeed * (IsDashing() ? dashMultiplier : 1.f);
    // Closes two thirds of the gap to the target speed in each step, whatever the step length.
    // From rest towards 7.5 the speed goes 5, 6.67, 7.22.
    float dx = (target - v.x) / 1.5f;
    // Compares the side of the wall with the steering direction, so moving away from the wall
    // stays possible.
    if (_wallContact &&
        engine::math::Sign(_wallContact->point.x - transform().position().x) == engine::math::Sign(_desiredDirection.x))
        dx = 0;  // do not push into the wall being steered at
    _body->AddImpulse({dx, dy});
}

// ---- jumping ----

void PlayerController::RequestJump() {
    // _movementFreeze is set by standing attacks, so those cannot be broken off with a jump. A
    // refused press is dropped, not remembered.
    if (_jumpsLeft <= 0 || _movementFreeze) return;
    --_jumpsLeft;
    // From here on IsJumping holds, so the hero no longer counts as grounded even before the next
    // physics step.
    jumpStopwatch.Split();
    // The puff is the double jump's own: a hero who has only one jump gets none.
    if (_jumpsLeft == 0 && numberOfJumps > 1 && doubleJumpEffect)
        engine::Spawn(doubleJumpEffect, transform().position() + Vec3{0, -1, 0}, 0);
    if (_body) {
        Vec2 v = _body->velocity();
        // Replaces the vertical speed instead of adding to it, so a second jump while falling at
        // -20 still leaves at the full launch speed. Horizontal speed is kept.
        _body->SetVelocity({v.x, _jumpVelocity});
    }
    if (jumpingAudioPlayer) jumpingAudioPlayer->PlayRandomSound();
}

// ---- input ----

void PlayerController::OnMove(Vec2 input) {
    _desiredDirection = onDialog ? Vec2{0, 0} : input;
    constexpr float kZero = 8 * std::numeric_limits<float>::denorm_min();
    // Snaps the horizontal input to full strength, so a stick tilted to 0.2 walks as fast as one
    // at 1. The tiny threshold only lets zero and almost-zero values through unchanged.
    if (std::fabs(_desiredDirection.x) >= kZero) _desiredDirection.x = _desiredDirection.x >= 0 ? 1.f : -1.f;

    int layer = _playerLayer;
    // Vertical input below half strength is ignored: -0.3 keeps the normal layer, -0.8 selects the
    // drop layer. Letting go of down picks the normal layer again on the next call.
    if (std::fabs(_desiredDirection.y) < 0.5f) _desiredDirection.y = 0;
    else if (_desiredDirection.y < 0) layer = _playerDownPlatformLayer;  // drop through one-way platforms
    // Skips a negative layer, the value these fields start with, and changes the layer only when
    // it differs, since this handler may run every frame.
    if (layer >= 0 && sceneObject().layer() != layer) sceneObject().SetLayer(layer);
}

void PlayerController::OnJump(engine::InputValue value) {
    // Stored before the dialog check, so a button released during a dialog is not still taken as
    // held afterwards.
    _wantsToJump = value.isPressed();
    if (onDialog) return;
    if (_wantsToJump) RequestJump();
    else jumpStopwatch.Reset();  // the next step stops the rise
}

void PlayerController::OnInteract(engine::InputValue value) {
    // Only the press asks: a release raising it too would interact twice per tap.
    if (!value.isPressed()) return;
    // A press in the air, during an attack or while hit is lost rather than kept for later.
    if (_state == PlayerState::Movement && IsGrounded() && !onDialog && OnInteraction.Count() > 0)
        OnInteraction.Invoke();
}

void PlayerController::OnDash(engine::InputValue) {}

void PlayerController::OnUIStart(engine::InputValue value) {
    // The value is passed on for releases as well as presses, so a listener that wants only the
    // press has to check it.
    if (onDialog && OnDialogSkip.Count() > 0) OnDialogSkip.Invoke(value);
}

void PlayerController::OnUIConfirm(engine::InputValue value) {
    if (onDialog && OnDialogConfirm.Count() > 0) OnDialogConfirm.Invoke(value);
}

}  // namespace Player
