#pragma once
// TileMap: level geometry written as characters, one per 1x1 cell (the scene's "tiles" section). The grid
// keeps every cell for drawing; the collision is merged into as few static boxes as the shapes allow, each
// on a child object of its own whose position is the centre of its box. One-way platforms become one
// object per horizontal run, so a platform object's y is the middle of that run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {

class LoadContext;
class SceneObject;

/// What a legend character stands for.
struct TileKind {
    std::string layer;  ///< layer name of its colliders ("Ground")
    bool oneWay = false;
    std::string art;    ///< sprite name the renderer draws the cell with ("tiles/ground"); may be empty
};

class TileMap : public Component {
public:
    /// A merged block of cells: columns [col, col+width), rows [row, row+height), rows counted from the bottom.
    struct Rect {
        int col = 0, row = 0, width = 0, height = 0;
        char kind = 0;  ///< the legend character of its first cell
    };

    Vec2 origin;  ///< world position of the bottom-left corner of cell (0, 0), world units
    int width = 0, height = 0;  ///< in cells
    std::map<char, TileKind> legend;

    /// The character at a cell, col from the left, row from the BOTTOM; '\0' (logged) outside the grid.
    char Cell(int col, int row) const;
    /// True when the cell holds a legend character (not '.', ' ' or anything outside the legend).
    bool Solid(int col, int row) const;
    /// Replaces the grid: rowsTopFirst[0] is the top row; shorter rows are padded with '.'.
    void SetRows(const std::vector<std::string>& rowsTopFirst);
    /// The collision blocks: cells of the same layer and one-way flag merged greedily (runs across, then
    /// equal runs upward); one-way cells only across.
    std::vector<Rect> MergedRects() const;
    /// World centre and size of a block.
    Vec2 RectCenter(const Rect& r) const;

    /// Parses a "tiles" section into a "TileMap" object with its collider children; throws DataError.
    static std::unique_ptr<SceneObject> Build(const YAML::Node& section, LoadContext& ctx);

private:
    std::vector<char> cells_;  // row-major, row 0 at the bottom

    REFLECT_TYPE(TileMap)
};

}  // namespace engine
