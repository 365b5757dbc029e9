#pragma once
// CameraNoise: a smooth shake added to the camera while its virtual camera (on the same object or a parent)
// is live. amplitudeGain 0 stops the shake exactly; gains scale the base profile.
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

class CameraNoise : public Component {
public:
    float amplitudeGain = 1;  ///< multiplies `amplitude`; 0 is still
    float frequencyGain = 1;  ///< multiplies `frequency`
    float amplitude = 0.25f;  ///< world units at gain 1
    float frequency = 2.5f;   ///< shakes per second at gain 1
    /// The player's choice for every shake: 1 as made, 0 never (the screen-shake setting).
    static inline float playerScale = 1;

    /// Advances by `dt` seconds of game time; the director calls it for the live camera.
    void Advance(float dt);
    /// The current offset in world units.
    Vec2 Offset() const;

private:
    float phase_ = 0;
    REFLECT_TYPE(CameraNoise)
};

}  // namespace engine
