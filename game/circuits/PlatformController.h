#pragma once
// PlatformController: gives a platform's sprite and its edge collider one width.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class EdgeCollider;
class SpriteRenderer;
}  // namespace engine

class PlatformController : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::EdgeCollider> edgeCollider;
    float size = 2;  ///< width in world units

    /// Applies `size` when the platform wakes, so a scene's width is the one a player meets.
    void Awake() override { UpdateSize(); }
    /// The sprite `size` wide (its height kept), the collider one segment from -size/2 to size/2.
    void UpdateSize();

    REFLECT_TYPE(PlatformController)
};
