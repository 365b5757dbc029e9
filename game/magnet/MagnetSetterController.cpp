/*
 * Counts the hero's colliders inside the trigger, so the pad stays on from the first entry to the
 * last exit. Entering sets the polarity and raises the count, leaving lowers it, and switching the
 * pad off clears it. Show turns the outcome into animation and sound.
 */
#include "game/magnet/MagnetSetterController.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerMagnetController.h"

REGISTER_COMPONENT(MagnetSetterController)
void MagnetSetterController::Reflect(engine::TypeBuilder<MagnetSetterController>& t) {
    using S = MagnetSetterController;
    t.Private("layerMask", &S::layerMask);
    t.Field("setTarget", &S::setTarget);
    t.Field("animator", &S::animator);
    t.Private("audioSource", &S::audioSource);
    t.Private("_insideColliders", &S::_insideColliders);
}

void MagnetSetterController::Awake() {
    layerMask = engine::LayerMask::GetMask({"Player", "PlayerDownPlatform"});
    audioSource = GetComponent<engine::AudioSource>();
    // The hum is controlled by volume alone: it is muted here and raised by Show, and this class
    // neither starts nor stops the source.
    if (engine::AudioSource* a = audioSource.get()) a->volume = 0;
}

void MagnetSetterController::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& obj = other.sceneObject();
    if (!layerMask.Contains(obj.layer())) return;
    auto* magnet = obj.GetComponentInChildren<Player::PlayerMagnetController>();
    if (!magnet) {
        if (!_missingLogged) {
            _missingLogged = true;
            engine::Log::Warning("MagnetSetterController on " + sceneObject().Path() + ": " + obj.Path() +
                                 " has no PlayerMagnetController");
        }
        return;
    }
    // Each collider that enters sets the polarity again. With two inside, the first exit takes the
    // count from 2 to 1 and the pad stays on; the second brings it to 0 and turns it off.
    magnet->SetMagnetic(setTarget);
    ++_insideColliders;
    Show(true);
}

void MagnetSetterController::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& obj = other.sceneObject();
    // The zero test keeps the count from going negative when an exit arrives after OnDisable has
    // reset it.
    if (!layerMask.Contains(obj.layer()) || _insideColliders == 0) return;
    // A hero switched off as it dies leaves as an inactive object; it still counts as leaving.
    if (!obj.GetComponentInChildren<Player::PlayerMagnetController>(true)) return;
    if (--_insideColliders == 0) Show(false);
}

void MagnetSetterController::OnDisable() {
    _insideColliders = 0;
    Show(false);
}

void MagnetSetterController::Show(bool on) {
    if (engine::AnimationController* a = animator.get()) a->SetBool("isOn", on);
    if (engine::AudioSource* s = audioSource.get()) s->volume = on ? 1.f : 0.f;
}
