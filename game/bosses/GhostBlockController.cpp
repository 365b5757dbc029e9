/*
 * Walks a block through its life with a switch on `state`: on a given frame Update runs down the
 * countdown of the current state alone, and when that reaches zero it performs the state's action
 * and steps on by one. Colliders and health shield change together, so the block can be answered
 * only while it is solid. The launch has its own flag beside `state`, because OnLaunchSpikes can
 * also be called by name from outside Update.
 */
#include "game/bosses/GhostBlockController.h"

#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyHealth.h"

REGISTER_COMPONENT(GhostBlockController)

void GhostBlockController::Reflect(engine::TypeBuilder<GhostBlockController>& t) {
    t.Field("timeBeforeAppear", &GhostBlockController::timeBeforeAppear);
    t.Field("timeBeforeLaunch", &GhostBlockController::timeBeforeLaunch);
    t.Field("timeBeforeDisappear", &GhostBlockController::timeBeforeDisappear);
    t.Field("timeBeforeDestory", &GhostBlockController::timeBeforeDestory);
    t.Field("_hurtBox", &GhostBlockController::_hurtBox);
    t.Field("_hitBox", &GhostBlockController::_hitBox);
    t.Field("_animator", &GhostBlockController::_animator);
    t.Private("state", &GhostBlockController::state);
    t.Private("_health", &GhostBlockController::_health);
    t.Private("_launched", &GhostBlockController::_launched);
    t.Operation("OnLaunchSpikes", &GhostBlockController::OnLaunchSpikes);
}

void GhostBlockController::Awake() {
    // A missing EnemyHealth is survivable because later uses test the reference. Such a block
    // still runs its four countdowns and fires, but it never turns solid, since case 0 asks for a
    // living health first.
    _health = GetComponent<EnemyHealth>();
    if (!_health)
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no EnemyHealth; the block cannot be answered");
    _fadeHash = engine::AnimationController::StringToHash("Fade");
    _doneLoopHash = engine::AnimationController::StringToHash("GhostBlock_DoneLoop");
    SetSolid(false);
}

void GhostBlockController::Start() {
    // The shield put up here holds until state 0 runs out; state 2 puts it up again for the fade.
    if (_health) _health->OnShield();
}

void GhostBlockController::SetSolid(bool solid) {
    if (_hurtBox) _hurtBox->SetEnabled(solid);
    if (_hitBox) _hitBox->SetEnabled(solid);
}

void GhostBlockController::Update() {
    // An answered block neither hurts nor takes blows while its death plays out; its countdowns run on.
    if (_health && !_health->IsAlive() && state < 3) SetSolid(false);
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case 0:
            // The field itself is the timer and is used up. With 0.5 and frames of 0.2 it goes
            // 0.3, 0.1, -0.1, so the step comes on the third frame. The overshoot is not carried
            // over: the next countdown starts from its full value on the next frame.
            if ((timeBeforeAppear -= dt) > 0) return;
            if (_health && _health->IsAlive()) {
                _health->OffShield();
                SetSolid(true);
            }
            break;
        case 1:
            if ((timeBeforeLaunch -= dt) > 0) return;
            OnLaunchSpikes();
            break;
        case 2:
            if ((timeBeforeDisappear -= dt) > 0) return;
            if (_animator) _animator->SetTrigger(_fadeHash);
            SetSolid(false);
            if (_health) _health->OnShield();
            break;
        case 3:
            if ((timeBeforeDestory -= dt) > 0) return;
            engine::Destroy(&sceneObject());
            break;
        default: return;
    }
    // Reached only by a `break`, that is, when a countdown has run out. After state 3 this gives
    // 4, where the default case returns, so Destroy is not asked for again.
    ++state;
}

void GhostBlockController::OnLaunchSpikes() {
    // Animation data may call it too; a second volley would have no spikes left to send.
    if (_launched) return;
    // Set before the holder is looked up, so a launch that finds no children is not tried again.
    _launched = true;
    const auto& children = sceneObject().children();
    if (children.empty()) {
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no spike holder (the last child) to launch");
        return;
    }
    engine::SceneObject& holder = *children.back();
    holder.SetActive(true);
    if (_animator) {
        // The done loop takes over in step with the current loop.
        const float phase = _animator->GetCurrentStateInfo(0).normalizedTime;
        _animator->Play(_doneLoopHash, 0, phase);
    }
    // First to last, as they hang; each leaves the holder's list as it goes.
    for (size_t n = holder.children().size(); n > 0; --n) {
        // The front is read afresh each turn because detaching shortens the list: with A, B, C it
        // takes A, then B, then C. After Detach the pointer is only compared, not followed. If the
        // same spike is still in front, the loop stops instead of detaching it over and over.
        engine::SceneObject* spike = holder.children().front().get();
        spike->transform.Detach();
        if (!holder.children().empty() && holder.children().front().get() == spike) break;  // it stayed
    }
}
