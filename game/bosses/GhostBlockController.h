#pragma once
// One ghost block of the trial, driven by four countdowns of scaled frame time: it waits unseen, turns
// solid and shows an equation (hittable, hurting), fires its spikes, fades (the equation hidden, no longer
// hittable) and is removed. The spikes are the children of the block's last child; launched, they leave
// the block and fly on by themselves.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
class Collider;
}  // namespace engine
class EnemyHealth;

class GhostBlockController : public engine::Behaviour {
public:
    float timeBeforeAppear = 0.5f;           ///< seconds before the block turns solid and shows its equation
    float timeBeforeLaunch = 1.5f;           ///< then seconds before the spikes fire
    float timeBeforeDisappear = 2;           ///< then seconds before the block fades
    float timeBeforeDestory = 0.5f;          ///< then seconds before the block is removed
    engine::Ref<engine::Collider> _hurtBox;  ///< hurts the hero; on only while solid
    engine::Ref<engine::Collider> _hitBox;   ///< takes the hero's blades; on only while solid
    engine::Ref<engine::AnimationController> _animator;  ///< trigger "Fade", state "GhostBlock_DoneLoop"
    int state = 0;                                       ///< 0 waiting, 1 solid, 2 spikes fired, 3 fading, 4 done

    void Awake() override;
    void Start() override;
    void Update() override;
    /// Fires the spikes: shows the last child and sets its children loose. Once per block.
    void OnLaunchSpikes();

private:
    void SetSolid(bool solid);

    engine::Ref<EnemyHealth> _health;
    bool _launched = false;
    int _fadeHash = 0;
    int _doneLoopHash = 0;
    REFLECT_TYPE(GhostBlockController)
};
