#pragma once
// Sprite: one frame of a generated sprite sheet (build/assets/art/SHEET.png + SHEET.yaml). Data names it
// "SHEET/FRAME" ("hero/idle_0", "tiles/ground"); the loader reads the sheet's index once and shares the
// pixels between all frames of a sheet.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace engine {

class SpriteSheet;

/// A rectangle in pixels of a sheet, y down from the top of the image.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class Sprite : public Asset {
public:
    PixelRect rect;            ///< pixels in the sheet, y down from the top
    Vec2 pivot{0.5f, 0.5f};    ///< 0..1 from the bottom-left of the frame; the point placed at the transform
    float pixelsPerUnit = 16;  ///< sheet pixels per world unit

    /// Size in world units.
    Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    /// The pixels (opaque to gameplay; the renderer makes textures from it). May be null for a blank sprite.
    const std::shared_ptr<SpriteSheet>& sheet() const { return sheet_; }
    /// Mean colour of the frame's opaque pixels (what an outline drawn from this sprite looks like).
    Color averageColor() const { return average_; }

    /// A sprite over part of a sheet (sprite shatter pieces, tests).
    static std::shared_ptr<Sprite> Make(std::shared_ptr<SpriteSheet> sheet, PixelRect rect, Vec2 pivot,
                                        float pixelsPerUnit, std::string name);

private:
    std::shared_ptr<SpriteSheet> sheet_;
    Color average_ = Color::White();
};

}  // namespace engine
