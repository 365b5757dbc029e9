#pragma once
// MenuSounds: every menu answers with a sound: a press of any button plays `clickSound`, a move of the
// selection (keys, pad or stick) plays `moveSound`. One lives on the game master, so every scene has them.
// Plain sources, not random players: a menu sound must not draw from the seeded random numbers the
// levels roll their equations with.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AudioSource;
}

class MenuSounds : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> clickSound;  ///< plays its clip on every press
    engine::Ref<engine::AudioSource> moveSound;   ///< plays its clip on every move

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPress();
    void OnMove();
    int pressToken_ = 0, moveToken_ = 0;
    REFLECT_TYPE(MenuSounds)
};
