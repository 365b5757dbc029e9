#pragma once
// Turns its object about its own z axis at a constant 45 degrees per second of game time.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

class Rotater : public engine::Behaviour {
public:
    /// Degrees per second of game time, counter-clockwise.
    static constexpr float kDegreesPerSecond = 45;

    void Update() override;

    REFLECT_TYPE(Rotater)
};
