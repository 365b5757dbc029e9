// Which rectangles of a sheet count as opaque: those are copied without blending.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/SpriteSheet.h"

namespace {

// 4x2: every pixel opaque except (3, 1), which is half transparent.
engine::SpriteSheet MakeSheet() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px[y * s->pitch / 4 + x] = 0xff336699u;
    px[1 * s->pitch / 4 + 3] = 0x80336699u;
    return engine::SpriteSheet(s, "test");
}

TEST(SpriteSheetOpaque, OnlyRectanglesInsideTheSheetWithEveryPixelOpaque) {
    engine::SpriteSheet sheet = MakeSheet();
    struct Case {
        int x, y, w, h;
        bool opaque;
    } cases[] = {
        {0, 0, 3, 2, true},                         // left of the see-through pixel
        {0, 0, 4, 1, true},                         // the top row
        {2, 1, 2, 1, false},                        // takes the see-through pixel
        {0, 0, 4, 2, false},                        // the whole sheet
        {3, 1, 1, 1, false},                        // that pixel alone, asked a second time below (remembered)
        {3, 1, 1, 1, false},  {2, 0, 3, 1, false},  // past the right edge
        {-1, 0, 2, 1, false},                       // before the left edge
        {0, 0, 0, 1, false},                        // empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet.Opaque(c.x, c.y, c.w, c.h), c.opaque) << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

}  // namespace
