#pragma once
// Removes its object once destoryTime seconds of game time have run down. Code that adds it at run time
// sets destoryTime right after (a corpse's explosion sound gets 1 second).
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class DestroyOnFinish : public engine::Behaviour {
public:
    float destoryTime = 1;  ///< seconds of game time left before the object destroys itself

    void Update() override;

    REFLECT_TYPE(DestroyOnFinish)
};
