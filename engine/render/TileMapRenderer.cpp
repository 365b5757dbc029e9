/*
 * Draws the TileMap that sits on the same object. A builder registered at static initialization
 * adds this component to each map TileMap::Build reads, Awake then looks the map up, and Draw
 * visits the cells in view, filling the per-character sprite tables as it goes. Without a map,
 * Awake warns and Draw returns at once.
 */
#include "engine/render/TileMapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"
#include "engine/tiles/TileMap.h"

namespace engine {

REGISTER_COMPONENT(TileMapRenderer)

void TileMapRenderer::Reflect(TypeBuilder<TileMapRenderer>& t) {
    t.Field<int>("sortingOrder", &TileMapRenderer::sortingOrder);
}

namespace {
void AddRenderer(const TileMap&, SceneObject& object) { object.AddComponent<TileMapRenderer>(); }
// The initializer does the registering; builders with an order below 10 run before this one.
const bool g_registered = TileMap::RegisterBuilder(10, AddRenderer);
}  // namespace

void TileMapRenderer::Awake() {
    map_ = GetComponent<TileMap>();
    if (!map_) Log::Warning(Runtime::Describe(this) + " has no TileMap on its object to draw");
}

void TileMapRenderer::Draw(DrawContext& ctx) {
    const TileMap* tm = map_.get();
    if (!tm || tm->width <= 0 || tm->height <= 0) return;
    Vec2 vmin = ctx.view().min(), vmax = ctx.view().max();
    int c0 = std::max(0, static_cast<int>(std::floor(vmin.x - tm->origin.x)));
    int c1 = std::min(tm->width - 1, static_cast<int>(std::floor(vmax.x - tm->origin.x)));
    // Rows count up from the bottom like world y, so nothing is flipped: a view from y 3.5 to 6.5
    // over origin.y 0 covers rows 3 to 6.
    int r0 = std::max(0, static_cast<int>(std::floor(vmin.y - tm->origin.y)));
    int r1 = std::min(tm->height - 1, static_cast<int>(std::floor(vmax.y - tm->origin.y)));
    const Affine2 identity;
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            auto ch = static_cast<unsigned char>(tm->Cell(col, row));
            if (!looked_[ch]) {
                // Set whatever the lookup gives, so a character without art or with a null sprite
                // is not looked up again for each cell and frame.
                looked_[ch] = true;
                auto it = tm->legend.find(static_cast<char>(ch));
                if (it != tm->legend.end() && !it->second.art.empty()) art_[ch] = Assets::Load<Sprite>(it->second.art);
            }
            const Sprite* s = art_[ch].get();
            if (!s) continue;
            Vec2 mn = tm->origin + Vec2{static_cast<float>(col), static_cast<float>(row)};
            ctx.DrawSpriteStretched(*s, identity, mn, mn + Vec2{1, 1}, Color::White(), false, false, nullptr);
        }
    }
}

}  // namespace engine
