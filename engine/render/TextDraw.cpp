/*
 * Places cached text textures by an anchor point and an alignment. DrawInRect turns a rectangle
 * into an anchor and passes it to Draw, which gets the texture from the render system's TextCache
 * and shifts it so that the chosen edge or centre lands on the anchor.
 */
#include "engine/render/TextDraw.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine::text {

Vec2 Measure(std::string_view s, int pixelSize) { return TextCache::Measure(s, pixelSize); }

void Draw(DrawContext& ctx, std::string_view s, Vec2 position, int pixelSize, Color color, TextAlign align,
          TextVerticalAlign vertical) {
    if (s.empty() || color.a <= 0) return;
    Runtime* rt = Runtime::CurrentOrNull();
    RenderSystem* rs = rt ? rt->GetSystem<RenderSystem>() : nullptr;
    if (!rs) return;
    const TextCache::Entry* e = rs->textCache().Get(s, pixelSize, align);
    if (!e || !e->texture) return;
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    // For a texture 100 pixels wide and position.x 300, the left edge lands at 300, 250 or 200 for
    // Left, Center or Right.
    float x = align == TextAlign::Left     ? position.x
              : align == TextAlign::Center ? position.x - w * 0.5f
                                           : position.x - w;
    float y = vertical == TextVerticalAlign::Top      ? position.y
              : vertical == TextVerticalAlign::Middle ? position.y - h * 0.5f
                                                      : position.y - h;
    // Whole pixels keep glyphs sharp.
    ctx.DrawTexture(e->texture, {std::floor(x), std::floor(y), w, h}, color);
}

void DrawInRect(DrawContext& ctx, std::string_view s, ScreenRect r, int pixelSize, Color color, TextAlign align,
                TextVerticalAlign vertical) {
    // Draw gets the same alignment, so right-aligned text in a rectangle with x 10 and width 200
    // anchors at 210 and grows leftwards.
    Vec2 p{align == TextAlign::Left     ? r.x
           : align == TextAlign::Center ? r.x + r.w * 0.5f
                                        : r.x + r.w,
           vertical == TextVerticalAlign::Top      ? r.y
           : vertical == TextVerticalAlign::Middle ? r.y + r.h * 0.5f
                                                   : r.y + r.h};
    Draw(ctx, s, p, pixelSize, color, align, vertical);
}

}  // namespace engine::text
