#pragma once
// ExplosionForce: a scene's outward push for shattered pieces. DoExplosion(position) speeds up every piece
// of every shattered sprite within `radius`, most at the centre and none at the edge.
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

class ExplosionForce : public Component {
public:
    float force = 6;               ///< world units per second added at the centre
    float radius = 4;              ///< world units
    float upwardsModifier = 0.5f;  ///< extra upward push, as a fraction of the outward one

    /// Pushes the pieces near `position` (world units). Safe inside physics callbacks.
    void DoExplosion(Vec2 position);

private:
    REFLECT_TYPE(ExplosionForce)
};

}  // namespace engine
