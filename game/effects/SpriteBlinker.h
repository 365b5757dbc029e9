#pragma once
// Blinks its object: every blinkSpeed seconds of game time the sprite and the text mesh on the same object
// (either may be missing) are switched off or on. Disabling it shows them again, so nothing stays hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class SpriteRenderer;
class TextRenderer;
}  // namespace engine

class SpriteBlinker : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< taken from this object on start; optional
    engine::Ref<engine::TextRenderer> meshRenderer;      ///< the world text mesh on this object; optional
    float blinkSpeed = 0.02f;                            ///< seconds of game time between toggles
    float timestamp = 0;                                 ///< game time of the last toggle

    void Start() override;
    void Update() override;
    void OnDisable() override;

    REFLECT_TYPE(SpriteBlinker)
};
