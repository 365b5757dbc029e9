#pragma once
// SheetParser: reads an art source (a palette, sheet options and frames of pixel rows; the format is in
// tools/assetgen/README.md) into a SpriteSheet.
#include "SpriteSheet.h"

#include <string>

namespace assetgen {

class SheetParser {
public:
    /// Throws SourceError ("file:line[:column]: reason") at the first mistake.
    static SpriteSheet Parse(const std::string& file, const std::string& text);
};

}  // namespace assetgen
