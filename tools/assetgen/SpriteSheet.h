#pragma once
// SpriteSheet: the frames of one art source after parsing, each a finished RGBA picture with its pivot.
#include "Image.h"

#include <string>
#include <vector>

namespace assetgen {

struct SheetFrame {
    std::string name;
    Image pixels;
    double pivotX = 0.5;  ///< 0..1 of the frame's width from its left edge
    double pivotY = 0.5;  ///< 0..1 of the frame's height from its bottom edge
    int line = 0;         ///< where the frame was declared, for messages
};

struct SpriteSheet {
    int pixelsPerUnit = 16;
    int padding = 1;       ///< transparent pixels around every frame in the packed PNG
    bool extrude = false;  ///< fill the padding with the frame's edge pixels instead (tiles)
    int maxWidth = 256;    ///< the packed PNG wraps to a new shelf past this width
    std::vector<SheetFrame> frames;

    const SheetFrame* Find(const std::string& name) const;
};

}  // namespace assetgen
