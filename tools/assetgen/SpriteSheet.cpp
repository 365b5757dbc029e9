/*
 * Finds a frame by linear scan; the first of duplicate names wins.
 */
#include "SpriteSheet.h"

namespace assetgen {

const SheetFrame* SpriteSheet::Find(const std::string& name) const {
    for (const auto& frame : frames)
        if (frame.name == name) return &frame;
    return nullptr;
}

}  // namespace assetgen
