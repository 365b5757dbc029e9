#pragma once
// Lightning over a backdrop: on start every animated piece of this object and its descendants gets the
// animation bool "Lightning" at random, once, so the pieces flash out of step with each other.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class LightningBackgroundController : public engine::Behaviour {
public:
    void Start() override;

private:
    REFLECT_TYPE(LightningBackgroundController)
};
