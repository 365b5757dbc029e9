#include "game/ui/HintSetter.h"

#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/ui/HintTextController.h"

REGISTER_COMPONENT(HintSetter)

void HintSetter::Reflect(engine::TypeBuilder<HintSetter>& t) {
    t.Field("hintString", &HintSetter::hintString);
    t.Field("hintTime", &HintSetter::hintTime);
    t.Private("_playerLayer", &HintSetter::_playerLayer);
}

void HintSetter::Awake() { _playerLayer = engine::Layers::NameToLayer("Player"); }

void HintSetter::OnTriggerEnter(engine::Collider& other) {
    if (other.sceneObject().layer() != _playerLayer) return;
    // Looked up on entry, which is rare, so a hint line spawned after this area woke is found too.
    if (auto* line = runtime().FindObjectOfType<HintTextController>()) line->SetHint(hintString, hintTime);
}
