#pragma once
// The hero's presentation: what the player sees, hears and feels of the state PlayerController keeps. It
// writes the frame animation's drivers and facing every frame, flashes the sprite on animation ticks while
// the hero is invincible, rings the sprite with the bit colour of a finished charge, plays footsteps on the
// run frames that mark them, a landing step, the charge sound, and gives the light and medium haptics.
// It only reads the controller; nothing it does changes the game.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class RandomAudioPlayer;
namespace engine {
class AnimationController;
class BoxCollider;
class FrameAnimation;
class Material;
class Sprite;
}  // namespace engine

namespace Player {

class PlayerController;

class PlayerRenderer : public engine::Behaviour {
public:
    /// Names of the frame-animation drivers written every frame.
    struct Drivers {
        static constexpr const char* State = "state";                        ///< int: PlayerState number
        static constexpr const char* IsGrounded = "isGrounded";              ///< bool
        static constexpr const char* IsMoving = "isMoving";                  ///< bool
        static constexpr const char* IsDashing = "isDashing";                ///< bool
        static constexpr const char* JumpDirection = "jumpDirection";        ///< bool: rising faster than 0.01 units/s
        static constexpr const char* AttackType = "attackType";              ///< int: AttackType number, 9 = none
        static constexpr const char* AttackCompletion = "attackCompletion";  ///< float 0..1
        static constexpr const char* IsRunAttackDone = "isRunAttackDone";    ///< bool: the attack cooldown is over
        static constexpr const char* HitDirection = "hitDirection";          ///< bool: moving the way it faces
    };
    /// The frame value a run frame carries where a foot lands, and the two values that mean a step.
    static constexpr const char* kRunValue = "run";
    static constexpr int kStepA = 16;
    static constexpr int kStepB = 36;

    std::shared_ptr<engine::Material> flashMaterial;     ///< shown on flash ticks while invincible; none: no flash
    std::shared_ptr<engine::Sprite> ZeroChargedTexture;  ///< outline colour of a finished Zero charge
    std::shared_ptr<engine::Sprite> OneChargedTexture;   ///< ... of One
    std::shared_ptr<engine::Sprite> BothChargedTexture;  ///< ... of both at once
    engine::Ref<RandomAudioPlayer> footstepAudioPlayer;  ///< footsteps, and the landing when landAudioPlayer is empty
    engine::Ref<RandomAudioPlayer> landAudioPlayer;      ///< the landing after a jump or a fall (random clip)
    engine::Ref<RandomAudioPlayer> chargeAudioPlayer;    ///< a charge completes (random clip)
    engine::Ref<RandomAudioPlayer> teleportAudioPlayer;  ///< PlayTeleportSound (random clip)
    /// The attack hit boxes; each one switching on (object active, collider enabled) gives a medium haptic.
    std::vector<engine::Ref<engine::BoxCollider>> hitBoxes;

    /// Plays a random clip of teleportAudioPlayer; called by scene events and animation events.
    void PlayTeleportSound();

    /// The material the hero normally draws with (its renderer's own copy); it carries the outline.
    const std::shared_ptr<engine::Material>& originalMaterial() const { return _originalMaterial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// On every animation tick: the flash cycle while invincible, else the own material.
    void UpdateColor();
    void WriteDrivers();
    void UpdateCharge();
    void UpdateSounds();
    void UpdateHitBoxes();

    engine::Ref<engine::FrameAnimation> _spriteAnimation;
    engine::Ref<PlayerController> _controller;
    engine::Ref<engine::AnimationController> _animator;
    std::shared_ptr<engine::Material> _originalMaterial;
    int _flashCount = 0;
    bool _isZeroChargeDone = false;
    bool _isOneChargeDone = false;
    bool _isZeroChargeDoneLast = false;
    bool _isOneChargeDoneLast = false;
    int _lastRunDriver = 0;
    bool _lastGrounded = false;
    bool _hideNextLandSound = false;
    bool _isHitBoxActive = false;
    int _feltAttack = 0;     // the controller's attackCount last answered with a haptic
    int _activeHitBox = -1;  // index in hitBoxes of the box on in the previous frame, -1 for none
    bool _subscribed = false;

    REFLECT_TYPE(PlayerRenderer)
};

}  // namespace Player
