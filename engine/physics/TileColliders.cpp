// The colliders of a tile map: its cells merged into as few static boxes as the shapes allow, each on a
// child object of its own whose position is the centre of its box. One-way platforms become one object
// per horizontal run, so a platform object's y is the middle of that run.
#include <string>
#include <vector>

#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tiles/TileMap.h"

namespace engine {
namespace {

// A merged block of cells: columns [col, col+width), rows [row, row+height), rows counted from the bottom.
struct Block {
    int col = 0, row = 0, width = 0, height = 0;
    char kind = 0;  // the legend character of its first cell
};

// Cells of the same layer and one-way flag merged greedily: runs across, then equal runs upward; one-way
// cells only across, so a platform is never thicker than one cell.
std::vector<Block> MergeCells(const TileMap& map) {
    std::vector<Block> out;
    // Cells merge when they collide alike, whatever they look like.
    auto sameKind = [&](char a, char b) {
        auto ia = map.legend.find(a), ib = map.legend.find(b);
        return ia != map.legend.end() && ib != map.legend.end() && ia->second.layer == ib->second.layer &&
               ia->second.oneWay == ib->second.oneWay;
    };
    // Blocks still growing upward: index into `out`, valid while their top is the row below.
    std::vector<size_t> open;
    for (int row = 0; row < map.height; ++row) {
        std::vector<size_t> next;
        int col = 0;
        while (col < map.width) {
            char k = map.Cell(col, row);
            if (!map.legend.count(k)) {
                ++col;
                continue;
            }
            int end = col + 1;
            while (end < map.width && sameKind(k, map.Cell(end, row))) ++end;
            bool oneWay = map.legend.at(k).oneWay;
            bool grown = false;
            if (!oneWay) {
                for (size_t idx : open) {
                    Block& b = out[idx];
                    if (b.col == col && b.width == end - col && b.row + b.height == row && sameKind(b.kind, k)) {
                        ++b.height;
                        next.push_back(idx);
                        grown = true;
                        break;
                    }
                }
            }
            if (!grown) {
                out.push_back({col, row, end - col, 1, k});
                if (!oneWay) next.push_back(out.size() - 1);
            }
            col = end;
        }
        open.swap(next);
    }
    return out;
}

void BuildColliders(const TileMap& map, SceneObject& object) {
    int n = 0;
    for (const Block& b : MergeCells(map)) {
        const TileKind& kind = map.legend.at(b.kind);
        auto child = std::make_unique<SceneObject>(kind.layer + "_" + std::to_string(n++));
        child->SetLayer(Layers::NameToLayer(kind.layer));
        Vec2 centre = map.origin + Vec2{b.col + b.width * 0.5f, b.row + b.height * 0.5f};
        child->transform.localPosition = {centre.x, centre.y, 0};
        auto* box = child->AddComponent<BoxCollider>();
        box->size = {static_cast<float>(b.width), static_cast<float>(b.height)};
        box->oneWay = kind.oneWay;
        object.AdoptChild(std::move(child));
    }
}

const bool g_registered = TileMap::RegisterBuilder(0, BuildColliders);

}  // namespace
}  // namespace engine
