/*
 * Draws tile maps handed in as plain Components, casting each back to TileMap and doing nothing
 * when the cast fails. Draw keeps a table of sprites per component address, filled as characters
 * turn up in the visible cells. A looked-up character keeps its result until Clear, even if the
 * legend changes, and Clear must run before another map reuses the address.
 */
#include "engine/render/TileMapDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/data/Asset.h"
#include "engine/physics/TileMap.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"

namespace engine {

bool TileMapDrawer::IsTileMap(const Component* c) { return dynamic_cast<const TileMap*>(c) != nullptr; }

Component* TileMapDrawer::FindTileMap() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindObjectOfType<TileMap>() : nullptr;
}

bool TileMapDrawer::Bounds(const Component* c, Vec2& mn, Vec2& mx) {
    auto* tm = dynamic_cast<const TileMap*>(c);
    if (!tm || tm->width <= 0 || tm->height <= 0) return false;
    mn = tm->origin;
    mx = tm->origin + Vec2{static_cast<float>(tm->width), static_cast<float>(tm->height)};
    return true;
}

void TileMapDrawer::Draw(const Component& c, DrawContext& ctx) {
    auto* tm = dynamic_cast<const TileMap*>(&c);
    if (!tm || tm->width <= 0 || tm->height <= 0) return;
    Art& art = art_[&c];
    Vec2 vmin = ctx.view().min(), vmax = ctx.view().max();
    // Cell range under the view, clamped to the grid: with origin.x -10, width 16 and a view from
    // 2.5 to 7.2, columns 12 to 15 are drawn (17 before clamping). A map wholly out of view gives
    // an empty range.
    int c0 = std::max(0, static_cast<int>(std::floor(vmin.x - tm->origin.x)));
    int c1 = std::min(tm->width - 1, static_cast<int>(std::floor(vmax.x - tm->origin.x)));
    int r0 = std::max(0, static_cast<int>(std::floor(vmin.y - tm->origin.y)));
    int r1 = std::min(tm->height - 1, static_cast<int>(std::floor(vmax.y - tm->origin.y)));
    const Affine2 identity;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            // Unsigned so that bytes above 127 index the tables instead of going negative; the
            // cast back matches the legend's char keys.
            auto ch = static_cast<unsigned char>(tm->Cell(col, row));
            if (!art.looked[ch]) {
                // Looked up once per character: the legend's art, if it names a sprite that loads.
                art.looked[ch] = true;
                auto it = tm->legend.find(static_cast<char>(ch));
                if (it != tm->legend.end() && !it->second.art.empty()) art.byChar[ch] = Assets::Load<Sprite>(it->second.art);
            }
            const Sprite* s = art.byChar[ch].get();
            if (!s) continue;
            Vec2 mn = tm->origin + Vec2{static_cast<float>(col), static_cast<float>(row)};
            ctx.DrawSpriteStretched(*s, identity, mn, mn + Vec2{1, 1}, Color::White(), false, false, nullptr);
        }
    }
}

}  // namespace engine
