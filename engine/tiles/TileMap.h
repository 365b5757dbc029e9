#pragma once
// TileMap: the level's geometry written as characters, one per 1x1 cell (the scene's "tiles" section): the
// grid, what each character stands for, where the grid sits and how far it reaches. It knows nothing of
// how it collides or looks: physics builds its colliders and render draws it, each from this data, through
// the builders they register here. While enabled it is part of the level's bounds (LevelBounds).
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
    std::string art;  ///< sprite name the cell is drawn with ("tiles/ground"); may be empty
};

class TileMap : public Component {
public:
    Vec2 origin;                ///< world position of the bottom-left corner of cell (0, 0), world units
    int width = 0, height = 0;  ///< in cells
    std::map<char, TileKind> legend;

    /// The character at a cell, col from the left, row from the BOTTOM; '\0' (logged) outside the grid.
    char Cell(int col, int row) const;
    /// True when the cell holds a legend character (not '.', ' ' or anything outside the legend).
    bool Solid(int col, int row) const;
    /// Replaces the grid: rowsTopFirst[0] is the top row; shorter rows are padded with '.'.
    void SetRows(const std::vector<std::string>& rowsTopFirst);
    /// World-space extent of the grid; false when it has no cells.
    bool Bounds(Vec2& min, Vec2& max) const;

    /// Adds to the object of a map just read from a scene (colliders as children, a renderer beside it).
    using Builder = void (*)(const TileMap& map, SceneObject& object);
    /// Registers a builder from a static initializer; builders run in ascending `order`.
    static bool RegisterBuilder(int order, Builder builder);
    /// Parses a "tiles" section into a "TileMap" object and runs the builders on it; throws DataError.
    static std::unique_ptr<SceneObject> Build(const YAML::Node& section, LoadContext& ctx);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<char> cells_;  // row-major, row 0 at the bottom

    REFLECT_TYPE(TileMap)
};

}  // namespace engine
