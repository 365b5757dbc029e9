/*
 * Sets up the hint once, at wake, and has no per-frame work: the first child gets the sprite, then
 * its animation controller is told to play the state that StateFor picks. Missing pieces are
 * logged as warnings and do not throw.
 */
#include "game/ui/ControlHint.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(ControlHint)

void ControlHint::Reflect(engine::TypeBuilder<ControlHint>& t) {
    t.Field("sprite", &ControlHint::sprite);
    t.Field("type", &ControlHint::type);
}

const char* ControlHint::StateFor(ControlType type) {
    switch (type) {
        case ControlType::DoubleHit: return "DoubleHit";
        case ControlType::Hold: return "HoldDown";
        case ControlType::Hit: break;
    }
    // Hit leaves the switch to land here, and so does a value outside the enum, so the result is
    // never null.
    return "Hit";
}

void ControlHint::Awake() {
    const auto& children = sceneObject().children();
    if (children.empty()) {
        engine::Log::Warning("ControlHint: " + sceneObject().Path() + " has no child to show the control on");
        return;
    }
    engine::SceneObject& button = *children.front();
    if (auto* renderer = button.GetComponent<engine::SpriteRenderer>()) {
        if (sprite) renderer->sprite = sprite;
    } else {
        // Not a reason to return: the animation below can still play without a renderer.
        engine::Log::Warning("ControlHint: " + button.Path() + " has no SpriteRenderer");
    }
    if (auto* animator = button.GetComponent<engine::AnimationController>()) animator->Play(StateFor(type));
    else engine::Log::Warning("ControlHint: " + button.Path() + " has no AnimationController");
}
