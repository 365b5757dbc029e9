#pragma once
// Text: a UI label. The text (UTF-8, Chinese included) is drawn in its UIRect at `fontSize` canvas units
// (scaled with the canvas), placed by `alignment`, and wrapped to the rectangle's width when `wrap` is on:
// Latin text breaks at spaces, Chinese between any two characters. Text that does not fit overflows the
// rectangle rather than vanishing.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextPlacement {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 14;  ///< canvas units
    TextPlacement alignment = TextPlacement::TopLeft;
    bool wrap = true;

    /// Breaks `text` into lines no wider than `maxWidth` as `measure` counts width (existing line breaks
    /// stay). A single word wider than the limit keeps a line of its own.
    static std::string Wrap(std::string_view text, float maxWidth,
                            const std::function<float(std::string_view)>& measure);
    /// Pixel size of the font on a canvas with this scale.
    int PixelSize(float canvasScale) const;

    void DrawUI(DrawContext& ctx, const Canvas& canvas, float groupAlpha) override;

private:
    // The last wrap, kept so a label that does not change is not measured again every frame.
    std::string wrapped_, wrappedFrom_;
    int wrappedSize_ = 0;
    float wrappedWidth_ = -1;
    REFLECT_TYPE(Text)
};

}  // namespace engine

REFLECT_ENUM(engine::TextPlacement, "TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
             "BottomLeft", "BottomCenter", "BottomRight")
