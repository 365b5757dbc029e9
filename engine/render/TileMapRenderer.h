#pragma once
// TileMapRenderer: draws the tile map on its own object: each cell with the sprite its legend's `art`
// names, one world unit per cell, only the cells on screen. Every map a scene reads gets one; at the same
// sorting order and z, tiles draw under sprites.
#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;
class TileMap;

class TileMapRenderer : public Renderer {
public:
    void Awake() override;
    void Draw(DrawContext& ctx) override;
    DrawKind drawKind() const override { return DrawKind::Tiles; }

private:
    Ref<TileMap> map_;
    // Looked up once per legend character: the legend's art, if it names a sprite that loads.
    std::array<std::shared_ptr<Sprite>, 256> art_{};
    std::array<bool, 256> looked_{};

    REFLECT_TYPE(TileMapRenderer)
};

}  // namespace engine
