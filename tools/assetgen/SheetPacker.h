#pragma once
// SheetPacker: lays the frames of a sheet out on shelves in source order and writes the PNG's companion
// YAML: {pixelsPerUnit, frames: {NAME: {rect: [x, y, w, h], pivot: [px, py]}}}, rects in pixels from the
// PNG's top-left, pivots 0..1 from each frame's bottom-left.
#include "SpriteSheet.h"

#include <string>
#include <vector>

namespace assetgen {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackedSheet {
    Image atlas;
    std::vector<PixelRect> rects;  ///< one per frame, in the sheet's order
    std::string yaml;
};

class SheetPacker {
public:
    static PackedSheet Pack(const SpriteSheet& sheet);
};

/// Shortest text that reads back as the same double ("0.5", "1", "0.453125").
std::string FormatNumber(double value);

}  // namespace assetgen
