/*
 * Draws a world-space label by converting its size and position to pixels through the context's
 * view and passing them to text::Draw.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextDraw.h"

namespace engine {

REGISTER_COMPONENT(TextRenderer)

void TextRenderer::Reflect(TypeBuilder<TextRenderer>& t) {
    t.Field("text", &TextRenderer::text);
    t.Field("fontSize", &TextRenderer::fontSize);
    t.Field("color", &TextRenderer::color);
    t.Field("alignment", &TextRenderer::alignment);
    t.Field("verticalAlignment", &TextRenderer::verticalAlignment);
    t.Field<int>("sortingOrder", &TextRenderer::sortingOrder);
}

void TextRenderer::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    Vec3 scale = transform().lossyScale();
    // A fontSize of 0.5 with scale 2 at 64 pixels per unit gives 64; fabs keeps a flipped object's
    // size positive.
    int px = static_cast<int>(std::lround(fontSize * std::fabs(scale.y) * ctx.view().pixelsPerUnit()));
    if (px < 1) return;
    Vec2 at = ctx.view().WorldToScreen(transform().position().xy());
    // Tests the anchor, not the text's extent, so the margin lets text anchored off screen still
    // reach into view.
    if (at.x < -4096 || at.y < -4096 || at.x > ctx.view().width + 4096 || at.y > ctx.view().height + 4096) return;
    text::Draw(ctx, text, at, px, color, alignment, verticalAlignment);
}

}  // namespace engine
