#pragma once
// InputValue: what an input action carries to its handler (OnJump(InputValue) ...): a button's value in x,
// or a 2D vector for Move.
#include "engine/core/Math.h"

namespace engine {

struct InputValue {
    Vec2 value;
    float Get() const { return value.x; }
    Vec2 GetVector() const { return value; }
    /// A button counts as pressed above 0.5.
    bool isPressed() const { return value.x > 0.5f; }
};

}  // namespace engine
