#pragma once
// A small picture in a level that demonstrates a control: its first child shows the button's sprite and
// plays the press its type names ("Hit", "DoubleHit" or "HoldDown" on the child's animation controller).
// The child's animation should move scale and colour only, so the sprite set here stays.
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

class ControlHint : public engine::Behaviour {
public:
    enum class ControlType { Hit = 0, DoubleHit = 1, Hold = 2 };

    std::shared_ptr<engine::Sprite> sprite;  ///< the button shown; none keeps the child's own sprite
    ControlType type = ControlType::Hit;

    /// The animation state that demonstrates a type.
    static const char* StateFor(ControlType type);

    void Awake() override;

    REFLECT_TYPE(ControlHint)
};

REFLECT_ENUM(ControlHint::ControlType, "Hit", "DoubleHit", "Hold")
