#pragma once
// TileMapDrawer: draws the level's tile maps (the physics layer's TileMap component): each cell with the
// sprite its legend's `art` names, one world unit per cell, only the cells on screen. Sprites are looked up
// once per legend character and remembered per map.
#include <array>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class Component;
class DrawContext;
class Sprite;

class TileMapDrawer {
public:
    /// True when the component is a tile map this drawer can draw.
    static bool IsTileMap(const Component* c);
    /// The first tile map of the running scene, or null.
    static Component* FindTileMap();
    /// World-space extent of a tile map; false when `tileMap` is none.
    static bool Bounds(const Component* tileMap, Vec2& min, Vec2& max);
    /// Draws one tile map's visible cells.
    void Draw(const Component& tileMap, DrawContext& ctx);

    /// Forgets remembered art (a new scene's maps may reuse addresses).
    void Clear() { art_.clear(); }

private:
    struct Art {
        std::array<std::shared_ptr<Sprite>, 256> byChar{};
        std::array<bool, 256> looked{};
    };
    std::unordered_map<const Component*, Art> art_;
};

}  // namespace engine
