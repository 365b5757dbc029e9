/*
 * Answers the hero's first touch: Awake resolves the layer number, and OnTriggerEnter compares
 * against it, latches _taken and starts the sound, the hiding and the delayed removal.
 */
#include "game/effects/PickupFeedback.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(PickupFeedback)
void PickupFeedback::Reflect(engine::TypeBuilder<PickupFeedback>& t) {
    t.Field("sound", &PickupFeedback::sound);
    t.Field("removeAfter", &PickupFeedback::removeAfter);
    t.Private("_taken", &PickupFeedback::_taken);
}

void PickupFeedback::Awake() { _playerLayer = engine::Layers::NameToLayer("Player"); }

void PickupFeedback::OnTriggerEnter(engine::Collider& other) {
    if (_taken || other.sceneObject().layer() != _playerLayer) return;
    // Latched first because the object lives on for removeAfter seconds, during which its trigger
    // may be entered again.
    _taken = true;
    // A plain source: a pickup must not draw from the seeded rolls of the level.
    if (engine::AudioSource* s = sound.get()) s->PlayOneShot(s->clip);
    std::vector<engine::SpriteRenderer*> sprites;
    sceneObject().GetComponentsInChildren(sprites, true);
    // Renderers are switched off one by one, leaving the object itself active.
    for (engine::SpriteRenderer* r : sprites) r->SetEnabled(false);
    engine::Destroy(&sceneObject(), removeAfter);
}
