// Scaled copies crossing the target's edge: cut by hand they must give SDL's own pixels (SDL scaling the whole
// copy into a surface of its own and blitting what shows, which allocates; bench_levelframe counts that).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/render/ClippedCopy.h"

namespace {

constexpr int kW = 96, kH = 64;

// A target surface and its software renderer, cleared to a colour that blending shows through.
struct Target {
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 20, 90, 160, 255);
        SDL_RenderClear(renderer);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    uint32_t At(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                 static_cast<ptrdiff_t>(y) * surface->pitch)[x];
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// 13 x 7 pixels, every one different, some see-through; `mirrored` flips it left to right.
SDL_Surface* Sheet(bool mirrored) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 13, 7, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int sx = mirrored ? s->w - 1 - x : x;
            const uint32_t alpha = (sx + y) % 3 == 0 ? 0x80u : 0xffu;
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x] =
                alpha << 24 | uint32_t(sx * 19) << 16 | uint32_t(y * 36) << 8 | uint32_t((sx * 7 + y * 11) & 0xff);
        }
    return s;
}

struct Case {
    SDL_Rect src, dst;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    bool mirrored;
    const char* what;
};

std::string Describe(const Case& c) { return c.what; }

TEST(ClippedCopy, CutCopiesGiveSdlsOwnPixels) {
    const Case cases[] = {
        {{0, 0, 13, 7}, {-17, 5, 41, 22}, SDL_BLENDMODE_NONE, 255, 255, 255, 255, false, "over the left edge, plain"},
        {{2, 1, 9, 5},
         {70, -9, 37, 23},
         SDL_BLENDMODE_BLEND,
         255,
         255,
         255,
         255,
         false,
         "over the top and right, blended"},
        {{0, 0, 13, 7},
         {-30, -20, 160, 110},
         SDL_BLENDMODE_BLEND,
         200,
         120,
         255,
         180,
         false,
         "over every edge, tinted"},
        {{1, 0, 12, 7}, {50, 40, 53, 31}, SDL_BLENDMODE_NONE, 255, 255, 255, 255, true, "bottom right, mirrored sheet"},
        {{0, 0, 13, 7}, {-5, 10, 7, 3}, SDL_BLENDMODE_BLEND, 255, 255, 255, 255, false, "shrunk, over the left edge"},
        {{0, 0, 13, 7}, {10, 10, 39, 21}, SDL_BLENDMODE_BLEND, 255, 255, 255, 255, false, "inside: handed to SDL"},
        {{0, 0, 13, 7}, {-80, 10, 40, 20}, SDL_BLENDMODE_BLEND, 255, 255, 255, 255, false, "wholly outside"},
    };
    for (const Case& c : cases) {
        SDL_Surface* pixels = Sheet(c.mirrored);
        Target bySdl, cut;
        auto texture = [&](SDL_Renderer* r) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, pixels);
            SDL_SetTextureBlendMode(t, c.blend);
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
            return t;
        };
        SDL_Texture* a = texture(bySdl.renderer);
        SDL_RenderCopy(bySdl.renderer, a, &c.src, &c.dst);
        SDL_Texture* b = texture(cut.renderer);
        // The pixels the texture was made from, stored unflipped: the sheet keeps them so.
        SDL_Surface* unflipped = c.mirrored ? Sheet(false) : nullptr;
        {
            engine::ClippedCopy copier(cut.renderer);
            copier.Copy(b, c.mirrored ? unflipped : pixels, c.mirrored, c.src, c.dst);
            SDL_RenderFlush(cut.renderer);
            int differ = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differ += bySdl.At(x, y) != cut.At(x, y);
            EXPECT_EQ(differ, 0) << Describe(c);
        }
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
        if (unflipped) SDL_FreeSurface(unflipped);
        SDL_FreeSurface(pixels);
    }
}

TEST(ClippedCopy, OnlyCopiesCrossingTheEdgeOfASoftwareTargetAreCut) {
    Target target;
    SDL_Surface* pixels = Sheet(false);
    SDL_Texture* t = SDL_CreateTextureFromSurface(target.renderer, pixels);
    engine::ClippedCopy copier(target.renderer);
    const SDL_Rect src{0, 0, 13, 7};
    copier.Copy(t, pixels, false, src, {10, 10, 26, 14});   // inside
    copier.Copy(t, pixels, false, src, {-3, 10, 13, 7});    // unscaled: SDL clips it itself
    copier.Copy(t, nullptr, false, src, {-3, 10, 26, 14});  // no pixels to cut from
    EXPECT_EQ(copier.cutCopies(), 0);
    copier.Copy(t, pixels, false, src, {-3, 10, 26, 14});
    EXPECT_EQ(copier.cutCopies(), 1);
    // A clip rectangle that hides the whole copy: nothing to draw.
    SDL_Rect clip{50, 0, 20, 20};
    SDL_RenderSetClipRect(target.renderer, &clip);
    const uint32_t before = target.At(5, 15);
    copier.Copy(t, pixels, false, src, {-3, 10, 26, 14});
    SDL_RenderFlush(target.renderer);
    EXPECT_EQ(target.At(5, 15), before);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(pixels);
}

// The sheet turned a quarter by hand: screen rows walk its columns (downward or upward) and screen columns
// its rows (rightward or leftward).
SDL_Surface* Turned(const SDL_Surface* sheet, bool uDown, bool vRightward) {
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, sheet->h, sheet->w, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < t->h; ++y)
        for (int x = 0; x < t->w; ++x) {
            const int col = uDown ? y : sheet->w - 1 - y, row = vRightward ? x : sheet->h - 1 - x;
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(t->pixels) + static_cast<ptrdiff_t>(y) * t->pitch)[x] =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sheet->pixels) +
                                                  static_cast<ptrdiff_t>(row) * sheet->pitch)[col];
        }
    return t;
}

TEST(ClippedCopy, TurnedCopiesShowTheSheetTurnedAQuarter) {
    // Colours only: SDL's scaled blend leaves the target's own alpha a little off its unscaled one, and the
    // screen shows no alpha.
    constexpr uint32_t kShown = 0x00ffffff;
    struct Turn {
        bool uDown, vRightward;
        SDL_Rect dst;
        Uint8 alpha;
        const char* what;
    };
    const Turn turns[] = {
        {true, true, {10, 5, 7, 13}, 255, "unscaled"},
        {false, true, {20, 3, 14, 39}, 255, "scaled, columns upward"},
        {true, false, {40, 10, 5, 30}, 160, "squeezed, rows leftward, see-through"},
        {false, false, {-4, 40, 21, 33}, 255, "over the left and bottom edges"},
    };
    for (const Turn& t : turns) {
        SDL_Surface* sheet = Sheet(false);
        SDL_Surface* turned = Turned(sheet, t.uDown, t.vRightward);
        Target bySdl, byCopier;
        auto texture = [&](SDL_Renderer* r, SDL_Surface* from) {
            SDL_Texture* tex = SDL_CreateTextureFromSurface(r, from);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(tex, t.alpha);
            return tex;
        };
        SDL_Texture* a = texture(bySdl.renderer, turned);
        SDL_RenderCopy(bySdl.renderer, a, nullptr, &t.dst);
        SDL_RenderFlush(bySdl.renderer);
        SDL_Texture* b = texture(byCopier.renderer, sheet);
        {
            engine::ClippedCopy copier(byCopier.renderer);
            const float uTop = t.uDown ? 0.f : 13.f, uBottom = 13.f - uTop;
            const float vLeft = t.vRightward ? 0.f : 7.f, vRight = 7.f - vLeft;
            EXPECT_TRUE(copier.CopyTurned(b, sheet, uTop, uBottom, vLeft, vRight, t.dst)) << t.what;
            SDL_RenderFlush(byCopier.renderer);
            int differ = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differ += ((bySdl.At(x, y) ^ byCopier.At(x, y)) & kShown) != 0;
            EXPECT_EQ(differ, 0) << t.what;
            // A span outside the sheet is refused, and so draws nothing.
            EXPECT_FALSE(copier.CopyTurned(b, sheet, 0, 14, 0, 7, t.dst)) << t.what;
        }
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
        SDL_FreeSurface(turned);
        SDL_FreeSurface(sheet);
    }
}

}  // namespace
