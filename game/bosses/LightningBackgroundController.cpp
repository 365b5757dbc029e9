/*
 * Gives each animated piece in the object's tree one random roll at start, then sets its Lightning
 * bool from that roll and the player's flash setting. The rolls are kept in _pieces, so Apply can
 * run again whenever the settings change without rolling anew, and the same pieces light up again.
 */
#include "game/bosses/LightningBackgroundController.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameSettings.h"

REGISTER_COMPONENT(LightningBackgroundController)

void LightningBackgroundController::Reflect(engine::TypeBuilder<LightningBackgroundController>&) {}

namespace {

const int kLightning = engine::AnimationController::StringToHash("Lightning");

// Visits an object before its children, depth first, so which random value a piece gets depends on
// its place in the tree.
template <class Visit> void ForEachAnimator(engine::SceneObject& o, const Visit& visit) {
    if (auto* anim = o.GetComponent<engine::AnimationController>()) visit(*anim);
    for (auto& child : o.children()) ForEachAnimator(*child, visit);
}

}  // namespace

void LightningBackgroundController::Start() {
    // Every piece rolls whatever the setting says, so the random stream (and the rest of the scene) is the
    // same with flashes on or off.
    ForEachAnimator(sceneObject(), [this](engine::AnimationController& anim) {
        _pieces.push_back({engine::Ref<engine::AnimationController>(&anim), engine::Random::Value() > 0.5f});
    });
    // The subscription covers later changes only, so the first state is set directly.
    Apply();
    GameSettings::changed.Subscribe(this, &LightningBackgroundController::Apply);
}

void LightningBackgroundController::OnDestroy() {
    GameSettings::changed.Unsubscribe(this, &LightningBackgroundController::Apply);
}

void LightningBackgroundController::Apply() {
    const bool flashes = GameSettings::instance().screenFlash;
    for (Piece& p : _pieces)
        if (auto* anim = p.animator.get()) anim->SetBool(kLightning, flashes && p.rolledLit);
}
