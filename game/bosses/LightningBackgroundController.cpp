#include "game/bosses/LightningBackgroundController.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(LightningBackgroundController)

void LightningBackgroundController::Reflect(engine::TypeBuilder<LightningBackgroundController>&) {}

namespace {

void Visit(engine::SceneObject& o, int hash) {
    if (auto* anim = o.GetComponent<engine::AnimationController>()) anim->SetBool(hash, engine::Random::Value() > 0.5f);
    for (auto& child : o.children()) Visit(*child, hash);
}

}  // namespace

void LightningBackgroundController::Start() {
    Visit(sceneObject(), engine::AnimationController::StringToHash("Lightning"));
}
