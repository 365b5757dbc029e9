/*
 * Translates the controller's state into animation drivers, materials, sounds and haptics. Two
 * clocks drive it: Update polls the controller every frame, while UpdateColor runs on the frame
 * animation's ticks and picks the material to draw with. They meet in _originalMaterial, where
 * UpdateCharge writes the outline and which UpdateColor shows whenever no flash is due. One-time
 * effects come from comparing this frame with remembered values, so those are stored only after
 * the comparison. Awake must find the components before OnEnable can subscribe.
 */
#include "game/player/PlayerRenderer.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/animation/NameHash.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/player/PlayerController.h"

namespace Player {

REGISTER_COMPONENT(PlayerRenderer)
void PlayerRenderer::Reflect(engine::TypeBuilder<PlayerRenderer>& t) {
    using R = PlayerRenderer;
    t.Private("_spriteAnimation", &R::_spriteAnimation);
    t.Private("_controller", &R::_controller);
    t.Private("_animator", &R::_animator);
    t.Field("flashMaterial", &R::flashMaterial);
    t.Field("ZeroChargedTexture", &R::ZeroChargedTexture);
    t.Field("OneChargedTexture", &R::OneChargedTexture);
    t.Field("BothChargedTexture", &R::BothChargedTexture);
    t.Private("_originalMaterial", &R::_originalMaterial);
    t.Private("_flashCount", &R::_flashCount);
    t.Private("_isZeroChargeDone", &R::_isZeroChargeDone);
    t.Private("_isOneChargeDone", &R::_isOneChargeDone);
    t.Private("_isZeroChargeDoneLast", &R::_isZeroChargeDoneLast);
    t.Private("_isOneChargeDoneLast", &R::_isOneChargeDoneLast);
    t.Private("_lastRunDriver", &R::_lastRunDriver);
    t.Private("_lastGrounded", &R::_lastGrounded);
    t.Private("_hideNextLandSound", &R::_hideNextLandSound);
    t.Field("footstepAudioPlayer", &R::footstepAudioPlayer);
    t.Field("landAudioPlayer", &R::landAudioPlayer);
    t.Field("chargeAudioPlayer", &R::chargeAudioPlayer);
    t.Field("teleportAudioPlayer", &R::teleportAudioPlayer);
    t.Field("hitBoxes", &R::hitBoxes);
    t.Private("_isHitBoxActive", &R::_isHitBoxActive);
    t.Private("_activeHitBox", &R::_activeHitBox);
    t.Private("_feltAttack", &R::_feltAttack);
    t.Operation("PlayTeleportSound", &R::PlayTeleportSound);
}

namespace {
// Every name is hashed at compile time, so a frame never hashes or allocates.
constexpr int kStateId = engine::NameHash(PlayerRenderer::Drivers::State);
constexpr int kIsGroundedId = engine::NameHash(PlayerRenderer::Drivers::IsGrounded);
constexpr int kIsMovingId = engine::NameHash(PlayerRenderer::Drivers::IsMoving);
constexpr int kIsDashingId = engine::NameHash(PlayerRenderer::Drivers::IsDashing);
constexpr int kJumpDirectionId = engine::NameHash(PlayerRenderer::Drivers::JumpDirection);
constexpr int kAttackTypeId = engine::NameHash(PlayerRenderer::Drivers::AttackType);
constexpr int kAttackCompletionId = engine::NameHash(PlayerRenderer::Drivers::AttackCompletion);
constexpr int kIsRunAttackDoneId = engine::NameHash(PlayerRenderer::Drivers::IsRunAttackDone);
constexpr int kHitDirectionId = engine::NameHash(PlayerRenderer::Drivers::HitDirection);
// Unlike the driver ids above, this one is read back from the animation: UpdateSounds looks it up
// to find the frames where a foot lands.
constexpr int kRunId = engine::NameHash(PlayerRenderer::kRunValue);
constexpr int kZeroDoneId = engine::NameHash("ZeroDone");
constexpr int kOneDoneId = engine::NameHash("OneDone");
// Rising: the jump animation's test, kept apart from IsJumping's 1 unit/s.
constexpr float kRisingSpeed = 0.01f;
}  // namespace

void PlayerRenderer::Awake() {
    _spriteAnimation = GetComponent<engine::FrameAnimation>();
    _controller = GetComponent<PlayerController>();
    _animator = GetComponent<engine::AnimationController>();
    const std::string who = engine::Runtime::Describe(this);
    if (!_controller) engine::Log::Error(who + ": needs a PlayerController on its own object");
    if (!_spriteAnimation) {
        engine::Log::Error(who + ": needs a FrameAnimation on its own object");
        // Without the animation _originalMaterial stays empty, so UpdateCharge skips the outline;
        // charge sounds, haptics and hit boxes still work from the controller alone.
        return;
    }
    // The renderer's own copy, so the outline never shows on another object sharing the material.
    if (engine::SpriteRenderer* sprite = _spriteAnimation->spriteRenderer()) _originalMaterial = sprite->GetMaterial();
    if (_originalMaterial && _originalMaterial->kind() != engine::ShaderKind::Outline)
        engine::Log::Warning(who + ": the hero's material does not draw the charge outline (shader '" +
                             _originalMaterial->shader() + "')");
}

void PlayerRenderer::OnEnable() {
    // The flag pairs each subscription with one unsubscription, so a repeated enable cannot make
    // UpdateColor run twice per tick and advance the flash at double speed.
    if (_spriteAnimation && !_subscribed) {
        _spriteAnimation->onTick.Subscribe(this, &PlayerRenderer::UpdateColor);
        _subscribed = true;
    }
    // The first landing after appearing (a respawn, a scene start) is silent.
    _hideNextLandSound = true;
}

void PlayerRenderer::OnDisable() {
    if (_spriteAnimation && _subscribed) _spriteAnimation->onTick.Unsubscribe(this, &PlayerRenderer::UpdateColor);
    _subscribed = false;
}

void PlayerRenderer::PlayTeleportSound() {
    if (teleportAudioPlayer) teleportAudioPlayer->PlayRandomSound();
}

void PlayerRenderer::UpdateColor() {
    if (!_spriteAnimation || !_controller) return;
    engine::SpriteRenderer* sprite = _spriteAnimation->spriteRenderer();
    if (!sprite) return;
    // Points at one of the two members rather than copying a shared_ptr on each tick.
    const std::shared_ptr<engine::Material>* use = &_originalMaterial;
    if (_controller->IsInvicible()) {
        // The count runs 0, 1, 2, 3 and wraps, giving two ticks of flash material and then two of
        // the hero's own. Without a flashMaterial the count still runs but the own material stays.
        if (_flashCount < 2 && flashMaterial) use = &flashMaterial;
        _flashCount = (_flashCount + 1) % 4;
    } else {
        // The reset makes the next invincible spell open with the flash instead of somewhere
        // inside the cycle.
        _flashCount = 0;
    }
    if (sprite->material != *use) sprite->SetMaterial(*use);
}

void PlayerRenderer::Update() {
    // The helpers below dereference _controller without a test of their own and rely on this
    // return; WriteDrivers relies in the same way on the _spriteAnimation test.
    if (!_controller) return;
    if (_spriteAnimation) {
        _spriteAnimation->SetFlipX(_controller->FacingDirection() < 0);
        WriteDrivers();
    }
    UpdateCharge();
    UpdateSounds();
    UpdateHitBoxes();
}

void PlayerRenderer::WriteDrivers() {
    const PlayerController& pc = *_controller;
    engine::FrameAnimation& anim = *_spriteAnimation;
    const engine::Vec2 v = pc.Velocity();
    anim.SetInt(kStateId, static_cast<int>(pc.State()));
    anim.SetBool(kIsGroundedId, pc.IsGrounded());
    anim.SetBool(kIsMovingId, pc.IsMoving());
    anim.SetBool(kIsDashingId, pc.IsDashing());
    anim.SetBool(kJumpDirectionId, v.y > kRisingSpeed);
    anim.SetInt(kAttackTypeId, static_cast<int>(pc.Attack()));
    anim.SetFloat(kAttackCompletionId, pc.AttackCompletion());
    anim.SetBool(kIsRunAttackDoneId, pc.canAttack());
    // A horizontal speed of 0 counts as moving right, so a hero at rest gives true when facing 1
    // and false when facing -1. Knocked left at -3 while facing 1, it gives false.
    anim.SetBool(kHitDirectionId, (v.x >= 0 ? 1 : -1) == pc.FacingDirection());
}

void PlayerRenderer::UpdateCharge() {
    const PlayerController& pc = *_controller;
    // The same test the controller makes on release, so the ring shows exactly when a release charges.
    const float now = engine::Time::time();
    // With an AttackChargeTime of 0.5, a button pressed at 10.0 is done from 10.5 until it is let
    // go. Release makes this false at once, which clears the ring and lets the next charge
    // announce itself.
    _isZeroChargeDone = pc.IsAttackDown_Zero && now - pc.LastAttackTimeStamp_Zero() >= pc.AttackChargeTime;
    _isOneChargeDone = pc.IsAttackDown_One && now - pc.LastAttackTimeStamp_One() >= pc.AttackChargeTime;

    // Only the change from not done to done triggers, so holding a finished charge stays quiet.
    // The two bits are tested apart: a second charge that completes while the first is held gets
    // its own trigger, sound and haptic.
    if (_isZeroChargeDone && !_isZeroChargeDoneLast) {
        if (_animator) _animator->SetTrigger(kZeroDoneId);
        if (chargeAudioPlayer) chargeAudioPlayer->PlayRandomSound();
        engine::Haptics::Light();
    }
    if (_isOneChargeDone && !_isOneChargeDoneLast) {
        if (_animator) _animator->SetTrigger(kOneDoneId);
        if (chargeAudioPlayer) chargeAudioPlayer->PlayRandomSound();
        engine::Haptics::Light();
    }

    if (_originalMaterial) {
        const auto& ids = engine::Material::ids();
        // Alpha is raised first and put back to 0 only in the last branch. The test for both
        // charges must lead, since either single test would also match then. The outline is
        // written even while the flash material is showing, so it is up to date when the own
        // material returns.
        _originalMaterial->SetFloat(ids.outlineAlpha, 1);
        if (_isZeroChargeDone && _isOneChargeDone) _originalMaterial->SetTexture(ids.outlineTex, BothChargedTexture);
        else if (_isOneChargeDone) _originalMaterial->SetTexture(ids.outlineTex, OneChargedTexture);
        else if (_isZeroChargeDone) _originalMaterial->SetTexture(ids.outlineTex, ZeroChargedTexture);
        else _originalMaterial->SetFloat(ids.outlineAlpha, 0);
    }

    // Stored last: any earlier and the comparisons above would never see a change.
    _isZeroChargeDoneLast = _isZeroChargeDone;
    _isOneChargeDoneLast = _isOneChargeDone;
}

void PlayerRenderer::UpdateSounds() {
    // The fallback 0 is neither step value, so a missing animation or a frame without the value is
    // silent. For frames reading 16, 16, 0, 36 a step sounds at the first 16 and at the 36; a
    // direct change from 16 to 36 also counts as a new step.
    const int run = _spriteAnimation ? _spriteAnimation->GetStateInt(kRunId, 0) : 0;
    if ((run == kStepA || run == kStepB) && run != _lastRunDriver && footstepAudioPlayer)
        footstepAudioPlayer->PlayRandomSound();
    _lastRunDriver = run;

    const bool grounded = _controller->IsGrounded();
    // _lastGrounded starts false, so a hero that begins on the ground already counts as landing in
    // its first update; the hide flag swallows that one.
    if (grounded && !_lastGrounded) {
        RandomAudioPlayer* land = landAudioPlayer ? landAudioPlayer.get() : footstepAudioPlayer.get();
        if (!_hideNextLandSound && land) land->PlayRandomSound();
        // Cleared by a landing, not by time, so however long the first fall lasts it ends without
        // a sound.
        _hideNextLandSound = false;
    }
    _lastGrounded = grounded;
}

void PlayerRenderer::UpdateHitBoxes() {
    // A blade's hit box counts while it can touch something: its object active and the collider enabled.
    // The medium haptic answers an attack once, when its first box comes on: every blow of a combo is
    // felt, a box that flickers within one blow is not felt twice.
    int active = -1;
    // The lowest index wins when several boxes are on together, so the order of hitBoxes decides
    // which one is recorded.
    for (size_t i = 0; i < hitBoxes.size(); ++i)
        if (hitBoxes[i] && hitBoxes[i]->isActiveAndEnabled()) {
            active = static_cast<int>(i);
            break;
        }
    // Compares attack numbers rather than box states: if attack 3 turns its box off and on again,
    // _feltAttack is already 3 and nothing fires, while attack 4 differs and is felt even if the
    // box never went off between them.
    if (active >= 0 && _controller->attackCount() != _feltAttack) {
        engine::Haptics::Medium();
        _feltAttack = _controller->attackCount();
    }
    _activeHitBox = active;
    _isHitBoxActive = active >= 0;
}

}  // namespace Player
