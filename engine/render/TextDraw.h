#pragma once
// Text in screen space for the UI layer and overlays: measuring and drawing strings (UTF-8, Chinese and
// Latin, "\n" for new lines) at a pixel size. Textures are cached by the render system; a label that does
// not change costs one copy per frame. Draw only inside a render pass.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextCache.h"

namespace engine::text {

/// Width and height in pixels of the text at a pixel size.
Vec2 Measure(std::string_view text, int pixelSize);
/// Draws with its anchor at `position` (pixels, y down): the left, centre or right edge by `align`, the
/// top, middle or bottom by `vertical`.
void Draw(DrawContext& ctx, std::string_view text, Vec2 position, int pixelSize, Color color,
          TextAlign align = TextAlign::Left, TextVerticalAlign vertical = TextVerticalAlign::Top);
/// Draws aligned inside a screen rectangle (not clipped).
void DrawInRect(DrawContext& ctx, std::string_view text, ScreenRect rect, int pixelSize, Color color,
                TextAlign align = TextAlign::Left, TextVerticalAlign vertical = TextVerticalAlign::Top);

}  // namespace engine::text
