#pragma once
// The hero's central behaviour. It owns the hero's physics body and computes every velocity change itself
// (the body has no gravity of its own): walking, a jump given as height and apex time, several jumps in the
// air, dropping through one-way platforms, the fall cap, the bit attacks and their combos, and the hit
// reaction. Each physics step is dispatched by State to the movement, attack or hit update.
//
// The class is split by responsibility: PlayerController.cpp (wake, dispatch, contacts, movement, jumping,
// input), PlayerControllerAttack.cpp (attack choice, blades, attack step), PlayerControllerHit.cpp (hit).
#include <array>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/InputValue.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "game/combat/FixedStopwatch.h"

class RandomAudioPlayer;
namespace engine {
class Template;
}

namespace Player {

enum class PlayerState { Movement = 0, Attack = 1, Hit = 2 };
/// Forwarded to the hero's animation by number; the selection never produces Rise, Down or FallSlash.
enum class AttackType {
    SingleSlash = 0,
    DoubleSlash = 1,
    TripleSlash = 2,
    RunSlash = 3,
    AirSlash = 4,
    RiseSlash = 5,
    DownSlash = 6,
    SpinSlash = 7,
    FallSlash = 8,
    None = 9
};
const char* AttackTypeName(AttackType type);

class PlayerController : public engine::Behaviour {
public:
    static constexpr int kContactCapacity = 16;

    // ---- movement and jumping ----
    float maxWalkCos = 0.5f;                     ///< a contact normal with more upward component is ground
    float walkSpeed = 7.5f;                      ///< world units per second at full input
    Common::FixedStopwatch dashStopwatch{0, 2};  ///< dash window (nothing starts it)
    float dashMultiplier = 2;                    ///< speed factor while dashing
    float originalJumpHeight = 3.4375f;          ///< world units, with no magnet effect
    float originalTimeToJumpApex = 0.36666667f;  ///< seconds of game time to reach that height
    float jumpHeight = 0;                        ///< world units; set at wake
    float timeToJumpApex = 0;                    ///< seconds; set at wake
    float maxFallSpeed = 26.25f;                 ///< world units per second, cap on downward speed
    int numberOfJumps = 2;                       ///< jumps available after touching ground
    float gravityMultiplier = 1;                 ///< gravity factor outside a held rise
    Common::FixedStopwatch jumpStopwatch{0, 0};  ///< the timed rise; duration follows timeToJumpApex
    bool shouldRefresh = false;                  ///< recompute gravity and launch speed next step

private:
    float _gravity = 0;       // world units per second squared, derived
    float _jumpVelocity = 0;  // world units per second, derived

public:
    engine::Vec2 bounceBackStrength{8, 12};     ///< knock-back velocity, x pointing away from the attacker
    Common::FixedStopwatch hitStopwatch{0, 0};  ///< cooldown: stun; duration: invincibility

    // ---- attacks ----
    float AttackChargeTime = 0.5f;  ///< seconds of game time a held button needs to charge
    Common::FixedStopwatch ComboSingleStopwatch{0.11666667f, 0.28333333f};
    Common::FixedStopwatch ComboDoubleStopwatch{0.11666667f, 0.4f};
    Common::FixedStopwatch ComboTripleStopwatch{0.56666666f, 0.56666666f};
    Common::FixedStopwatch RunStopwatch{0.033333335f, 0.26666668f};
    Common::FixedStopwatch AirStopwatch{0.31666666f, 0.31666666f};
    Common::FixedStopwatch SpinStopwatch{0, 0};
    engine::Ref<engine::SceneObject> ComboSingleBlade_Zero, ComboSingleBlade_One;
    engine::Ref<engine::SceneObject> ComboDoubleBlade_Zero, ComboDoubleBlade_One;
    engine::Ref<engine::SceneObject> ComboTripleBlade_Zero, ComboTripleBlade_One;
    engine::Ref<engine::SceneObject> RunBlade_Zero, RunBlade_One;
    engine::Ref<engine::SceneObject> SpinBlade_Zero, SpinBlade_One;
    engine::Ref<engine::SceneObject> AirChargedBlade_Zero, AirChargedBlade_One;
    engine::Ref<engine::SceneObject> GroundChargedBlade_Zero, GroundChargedBlade_One;
    engine::Ref<engine::SceneObject> Blade;  ///< parent of every blade; mirrored by the facing

private:
    bool _attackAbility = true;
    bool _groundSpecialAttackAbility = true;
    bool _airSpecialAttackAbility = true;

public:
    engine::Event<> OnInteraction;                      ///< the hero asked to interact
    engine::Event<engine::InputValue> OnDialogConfirm;  ///< confirm pressed during a dialog
    engine::Event<engine::InputValue> OnDialogSkip;     ///< skip (start) pressed during a dialog

    bool IsAttackDown_Zero = false;  ///< this button is charging (read by the presentation)
    bool IsAttackDown_One = false;
    bool onDialog = false;                               ///< a dialog or cut-scene holds the hero
    std::shared_ptr<engine::Template> doubleJumpEffect;  ///< spawned when the last jump is used; may be empty
    engine::Ref<RandomAudioPlayer> jumpingAudioPlayer;   ///< jump sound (random clip)
    engine::Ref<RandomAudioPlayer> attackAudioPlayer;    ///< attack sounds (by index)

    // ---- read-only state ----
    PlayerState State() const { return _state; }
    AttackType Attack() const { return _attack; }
    /// Attacks started so far (each combo step is one); tells a new attack from the blade of the last one.
    int attackCount() const { return _attackCount; }
    engine::Vec2 DesiredDirection() const { return _desiredDirection; }
    int FacingDirection() const { return _facingDirection; }
    float LastAttackTimeStamp_Zero() const { return _lastAttackTimeStamp_Zero; }
    float LastAttackTimeStamp_One() const { return _lastAttackTimeStamp_One; }
    float gravity() const { return _gravity; }            ///< world units per second squared
    float jumpVelocity() const { return _jumpVelocity; }  ///< world units per second
    int jumpsLeft() const { return _jumpsLeft; }
    bool movementFreeze() const { return _movementFreeze; }
    bool attackAbility() const { return _attackAbility; }
    bool groundSpecialAttackAbility() const { return _groundSpecialAttackAbility; }
    bool airSpecialAttackAbility() const { return _airSpecialAttackAbility; }
    /// The blade switched on by the running attack, or null.
    engine::SceneObject* attackBlade() const { return _attackBlade.get(); }
    const std::optional<engine::ContactPoint>& groundContact() const { return _groundContact; }
    const std::optional<engine::ContactPoint>& ceilingContact() const { return _ceilingContact; }
    const std::optional<engine::ContactPoint>& wallContact() const { return _wallContact; }

    /// The timed rise runs, or the body rises faster than 1 world unit per second.
    bool IsJumping() const;
    /// A ground contact this step and not jumping.
    bool IsGrounded() const;
    /// The body's velocity in world units per second.
    engine::Vec2 Velocity() const;
    float JumpCompletion() const { return jumpStopwatch.Completion(); }
    bool IsFirstJump() const { return _jumpsLeft == numberOfJumps - 1; }
    bool IsDashing() const { return !dashStopwatch.IsFinished(); }
    bool IsMoving() const { return _desiredDirection.x != 0; }
    float AttackCompletion() const { return _attackStopwatch->Completion(); }
    bool canAttack() const { return _attackStopwatch->IsReady(); }
    /// The hit stopwatch's invincibility window runs.
    bool IsInvicible() const { return !hitStopwatch.IsFinished(); }

    // ---- input handlers (press and release; a value above 0.5 is pressed) ----
    /// A move input; also called every frame by the on-screen stick. Horizontal motion is always full speed.
    void OnMove(engine::Vec2 input);
    void OnMove(engine::InputValue value) { OnMove(value.GetVector()); }
    void OnJump(engine::InputValue value);
    void OnInteract(engine::InputValue value);
    void OnDash(engine::InputValue value);
    void OnUIStart(engine::InputValue value);
    void OnUIConfirm(engine::InputValue value);
    void OnAttack_Zero(engine::InputValue value);
    void OnAttack_One(engine::InputValue value);

    // ---- operations other behaviours and data call (all safe inside physics callbacks) ----
    void SetOnDialog(bool value) { onDialog = value; }
    /// Takes effect at the next step with a ground contact.
    void SetJumpNumbers(int count) { numberOfJumps = count; }
    /// Scales jump height and apex time by g: same launch speed, gravity divided by g (from the next step).
    void MultiplyJumpHeight(float g);
    void SetAttackAbility(bool value) { _attackAbility = value; }
    void SetGroundSpecialAttackAbility(bool value) { _groundSpecialAttackAbility = value; }
    void SetAirSpecialAttackAbility(bool value) { _airSpecialAttackAbility = value; }
    /// Starts the hit reaction away from an attacker at world x; ignored while invincible.
    void EnterHitState(float collisionPositionX);

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    // PlayerController.cpp
    void RecomputeJump();
    void FindContacts();
    void UpdateMovementState();
    void RequestJump();
    /// Gravity outside a held rise, capped by maxFallSpeed: the change of vertical speed for this step.
    float FallingChange(float vy) const;
    // PlayerControllerAttack.cpp
    void OnAttackButton(int bit, engine::InputValue value);
    void RequestAttack(int bit, bool charged);
    void ChangeBlade(int bit, bool charged);
    void UpdateAttackState();
    void ExitAttackState();
    // PlayerControllerHit.cpp
    void UpdateHitState();

    PlayerState _state = PlayerState::Movement;
    AttackType _attack = AttackType::None;
    int _attackCount = 0;
    engine::Vec2 _desiredDirection{0, 0};
    int _facingDirection = 1;
    engine::Ref<engine::Body> _body;
    engine::ContactFilter _contactFilter{};
    std::optional<engine::ContactPoint> _groundContact, _ceilingContact, _wallContact;
    std::array<engine::ContactPoint, kContactCapacity> _contacts{};
    Common::FixedStopwatch _ownAttackStopwatch{0, 0};  // what _attackStopwatch points at before any attack
    Common::FixedStopwatch* _attackStopwatch = &_ownAttackStopwatch;
    engine::Ref<engine::SceneObject> _attackBlade;
    bool _wantsToJump = false;
    bool _isAttackButtonDown_Zero = false;
    bool _isAttackButtonDown_One = false;
    float _lastAttackTimeStamp_Zero = 0;
    float _lastAttackTimeStamp_One = 0;
    bool _wasOnTheGround = false;
    bool _movementFreeze = false;
    int _jumpsLeft = 0;
    int _platformLayer = -1;
    int _playerLayer = -1;
    int _playerDownPlatformLayer = -1;

    REFLECT_TYPE(PlayerController)
};

}  // namespace Player

REFLECT_ENUM(Player::PlayerState, "Movement", "Attack", "Hit")
REFLECT_ENUM(Player::AttackType, "SingleSlash", "DoubleSlash", "TripleSlash", "RunSlash", "AirSlash", "RiseSlash",
             "DownSlash", "SpinSlash", "FallSlash", "None")
