/*
 * Keeps the list of tile maps that have joined and merges their boxes on request, so a map's
 * current origin and size count at each call.
 */
#include "engine/tiles/LevelBounds.h"

#include <algorithm>

#include "engine/tiles/TileMap.h"

namespace engine {
namespace {
const bool g_registered = RegisterSystem([](Runtime&) { return std::make_unique<LevelBounds>(); });
}  // namespace

bool LevelBounds::Get(Vec2& mn, Vec2& mx) const {
    bool any = false;
    for (const TileMap* map : maps_) {
        Vec2 a, b;
        if (!map->Bounds(a, b)) continue;
        if (!any) {
            // The first box replaces the caller's values, which stay untouched when false is
            // returned.
            mn = a;
            mx = b;
            any = true;
            continue;
        }
        mn = {std::min(mn.x, a.x), std::min(mn.y, a.y)};
        mx = {std::max(mx.x, b.x), std::max(mx.y, b.y)};
    }
    return any;
}

void LevelBounds::Add(const TileMap* map) {
    // Null and repeated maps are ignored, so one Remove is enough.
    if (map && std::find(maps_.begin(), maps_.end(), map) == maps_.end()) maps_.push_back(map);
}

void LevelBounds::Remove(const TileMap* map) { std::erase(maps_, map); }

}  // namespace engine
