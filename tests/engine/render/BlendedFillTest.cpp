// See-through fills written straight into a software target must give SDL's own pixels, clipping included.
#include "engine/render/BlendedFill.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kW = 61, kH = 37;  // odd, so rows end in the one-pixel tail

// A target of `format` full of different pixels, and its software renderer.
struct Target {
    // The surface comes first because the software renderer draws straight into it.
    explicit Target(uint32_t format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        // The multiplier is odd, so modulo 2^32 no two pixel numbers give the same value. A fill
        // that blends with the wrong pixel therefore shows up.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) Row(y)[x] = 0x9e3779b9u * static_cast<uint32_t>(y * kW + x + 1) ^ 0x5bd1e995u;
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // The renderer goes first, as it still refers to the surface.
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Rows are pitch bytes apart, which may be more than the width times four, so the step is
    // taken in bytes before the cast.
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           static_cast<ptrdiff_t>(y) * surface->pitch);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

struct Case {
    SDL_FRect rect;
    SDL_Color color;
    SDL_Rect viewport, clip;  // w 0: none
    const char* what;
};

TEST(BlendedFill, GivesSdlsOwnPixels) {
    // The rectangle and the clip are both relative to the viewport. In "in a viewport, clipped"
    // the clip's x of 10 lands on 15 and its y of 2 on 6, so the fill covers x 15 to 26 and y 6 to
    // 28, where the viewport ends.
    const Case cases[] = {
        {{0, 0, kW, kH}, {255, 255, 255, 1}, {}, {}, "the whole target, nearly clear"},
        {{3.7f, 2.2f, 40.9f, 20.5f}, {200, 30, 90, 128}, {}, {}, "inside, corners cut to whole pixels"},
        {{-10, -5, 30, 60}, {0, 0, 0, 200}, {}, {}, "over the left, top and bottom edges, dark"},
        {{50, 30, 40, 40}, {10, 240, 120, 77}, {}, {}, "over the right and bottom edges"},
        {{2, 3, 0.4f, 0.2f}, {90, 90, 250, 254}, {}, {}, "a sliver still fills a pixel"},
        {{1, 1, 50, 30}, {255, 128, 0, 99}, {5, 4, 40, 25}, {}, "in a viewport"},
        {{1, 1, 50, 30}, {20, 50, 80, 160}, {5, 4, 40, 25}, {10, 2, 12, 40}, "in a viewport, clipped"},
        {{1, 1, 50, 30}, {20, 50, 80, 160}, {}, {70, 2, 5, 5}, "clipped away"},
    };
    for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (format == SDL_PIXELFORMAT_RGB888 ? " (RGB888)" : "");
            // Both targets start with identical pixels and get the same viewport and clip, so any
            // difference afterwards comes from the fill.
            Target bySdl(format), byFill(format);
            for (Target* t : {&bySdl, &byFill}) {
                if (c.viewport.w > 0) SDL_RenderSetViewport(t->renderer, &c.viewport);
                if (c.clip.w > 0) SDL_RenderSetClipRect(t->renderer, &c.clip);
            }
            SDL_SetRenderDrawBlendMode(bySdl.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(bySdl.renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(bySdl.renderer, &c.rect);
            // SDL may queue draw commands; the flush puts the pixels into the surface before they
            // are compared.
            SDL_RenderFlush(bySdl.renderer);
            engine::BlendedFill fill(byFill.renderer);
            fill.SetTarget(byFill.surface);
            EXPECT_TRUE(fill.Fill(c.rect, c.color)) << what;
            // Counting gives one failure per case instead of up to 61 * 37 = 2257. Whole 32-bit
            // values are compared, so the top byte must match too.
            int differ = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differ += bySdl.Row(y)[x] != byFill.Row(y)[x];
            EXPECT_EQ(differ, 0) << what;
        }
    }
}

// Fill returns false when it cannot do the job, which leaves the drawing to the caller. Each step
// below sets up one reason to refuse.
TEST(BlendedFill, LeavesToSdlWhatItDoesNotKnow) {
    Target target(SDL_PIXELFORMAT_ARGB8888);
    const SDL_FRect rect{0, 0, 10, 10};
    const SDL_Color color{1, 2, 3, 100};
    engine::BlendedFill fill(target.renderer);
    EXPECT_FALSE(fill.Fill(rect, color)) << "no target given";
    fill.SetTarget(target.surface);
    SDL_RenderSetScale(target.renderer, 2, 2);
    EXPECT_FALSE(fill.Fill(rect, color)) << "a scaled renderer";
    // Back to a scale of 1, so that the next refusal can only come from the pixel format.
    SDL_RenderSetScale(target.renderer, 1, 1);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    fill.SetTarget(other);
    EXPECT_FALSE(fill.Fill(rect, color)) << "another pixel format";
    SDL_FreeSurface(other);
    engine::BlendedFill none(nullptr);
    none.SetTarget(target.surface);
    EXPECT_FALSE(none.Fill(rect, color)) << "no renderer";
}

}  // namespace
