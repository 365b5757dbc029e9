#pragma once
// TextRenderer: a text label in the world, at its object's position (rotation is not applied). fontSize is
// the glyph size in world units, so a label scales with the camera's zoom like the sprites around it.
#include <string>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

namespace engine {

class TextRenderer : public Renderer {
public:
    std::string text;
    float fontSize = 0.5f;  ///< world units
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;  ///< which edge sits at the position
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;

    void Draw(DrawContext& ctx) override;
    DrawKind drawKind() const override { return DrawKind::Text; }

private:
    REFLECT_TYPE(TextRenderer)
};

}  // namespace engine

REFLECT_ENUM(engine::TextAlign, "Left", "Center", "Right")
REFLECT_ENUM(engine::TextVerticalAlign, "Top", "Middle", "Bottom")
