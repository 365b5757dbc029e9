#pragma once
// LevelBounds: how far the level reaches, for whoever must keep inside it (the camera's confinement). The
// level is its enabled tile maps, which join and leave here themselves, so asking costs no search.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class TileMap;

class LevelBounds : public System {
public:
    /// The box around every enabled tile map with cells; false when the level has none.
    bool Get(Vec2& min, Vec2& max) const;

    void Add(const TileMap* map);
    void Remove(const TileMap* map);

private:
    std::vector<const TileMap*> maps_;
};

}  // namespace engine
