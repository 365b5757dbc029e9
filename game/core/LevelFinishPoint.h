#pragma once
// LevelFinishPoint: the end of a level; the hero touching it loads the next scene of the build.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class LevelFinishPoint : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    REFLECT_TYPE(LevelFinishPoint)
};
