#pragma once
// LevelFinishPoint: the end of a level; the hero touching it loads the next scene of the build.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class LevelFinishPoint : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // A hero stepping out and back in during the fade would otherwise load the next scene twice.
    bool _reached = false;
    REFLECT_TYPE(LevelFinishPoint)
};
