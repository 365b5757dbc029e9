/*
 * Owns a sheet's pixels and hands out SDL textures made from them on demand. The constructor
 * converts the surface and derives the silhouette; Texture then fills one slot per combination of
 * looks, and Opaque remembers its answer per rectangle. The render system has to announce its
 * renderer through RendererCreated before Texture returns anything. A global generation number,
 * compared with the one stored in each sheet, tells whether the slots still hold live textures.
 */
#include "engine/render/SpriteSheet.h"

#include <SDL.h>

namespace engine {
namespace {
// The live SDL renderer and a number that changes whenever it is replaced, so a sheet can tell whether
// its textures still belong to the renderer in use (an address alone can be reused).
SDL_Renderer* g_renderer = nullptr;
// 0 stands for no renderer; real generations count up from 1 and are not handed out again.
uint64_t g_generation = 0;
uint64_t g_nextGeneration = 1;

// A new 32-bit surface of the same size whose row y is `pixel(inRow, x)` for every x.
template <class F> SDL_Surface* MapPixels(SDL_Surface* src, F pixel) {
    // Callers pass 32-bit surfaces. Rows are stepped by each surface's own pitch, as SDL may pad
    // them and the two can differ.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(src);
    SDL_LockSurface(s);
    for (int y = 0; y < src->h; ++y) {
        auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                   static_cast<ptrdiff_t>(y) * src->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < src->w; ++x) out[x] = pixel(in, x);
    }
    SDL_UnlockSurface(s);
    SDL_UnlockSurface(src);
    return s;
}

// In a row 4 wide, output pixel 0 comes from input pixel 3.
SDL_Surface* Mirror(SDL_Surface* src) {
    return MapPixels(src, [w = src->w](const Uint32* in, int x) { return in[w - 1 - x]; });
}

// Keeps alpha and turns the colour white: 0x80123456 becomes 0x80ffffff.
SDL_Surface* MakeSilhouette(SDL_Surface* src) {
    SDL_Surface* s = MapPixels(src, [](const Uint32* in, int x) { return (in[x] & 0xff000000u) | 0x00ffffffu; });
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}
}  // namespace

// The conversion makes a new surface, so the one passed in is freed whether or not it worked. If
// it failed the sheet stays empty, with width and height 0.
SpriteSheet::SpriteSheet(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
    if (!surface) return;
    pixels_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!pixels_) return;
    SDL_SetSurfaceBlendMode(pixels_, SDL_BLENDMODE_BLEND);
    silhouette_ = MakeSilhouette(pixels_);
}

SpriteSheet::~SpriteSheet() {
    // SDL frees a renderer's textures along with it, so only those of the current generation may
    // be destroyed here.
    if (generation_ == g_generation && g_renderer)
        for (auto*& t : textures_)
            if (t) SDL_DestroyTexture(t);
    if (silhouette_) SDL_FreeSurface(silhouette_);
    if (pixels_) SDL_FreeSurface(pixels_);
}

int SpriteSheet::width() const { return pixels_ ? pixels_->w : 0; }
int SpriteSheet::height() const { return pixels_ ? pixels_->h : 0; }

SDL_Texture* SpriteSheet::Texture(SDL_Renderer* renderer, bool silhouette, bool mirrored, bool opaque,
                                  bool tinted) const {
    if (!pixels_ || !renderer || renderer != g_renderer) return nullptr;
    if (generation_ != g_generation) {
        for (auto*& t : textures_) t = nullptr;  // freed with the renderer they belonged to
        generation_ = g_generation;
    }
    // Each flag is one bit of the index: silhouette plus opaque is 1 + 4 = 5, and all four give
    // 15. A texture that could not be made leaves its slot null, so the next call tries again.
    SDL_Texture*& t = textures_[(silhouette ? 1 : 0) + (mirrored ? 2 : 0) + (opaque ? 4 : 0) + (tinted ? 8 : 0)];
    if (!t) {
        SDL_Surface* src = silhouette ? silhouette_ : pixels_;
        if (!src) return nullptr;
        if (mirrored) {
            SDL_Surface* m = Mirror(src);
            if (!m) return nullptr;
            t = SDL_CreateTextureFromSurface(renderer, m);
            SDL_FreeSurface(m);
        } else {
            t = SDL_CreateTextureFromSurface(renderer, src);
        }
        if (t) {
            SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        }
    }
    return t;
}

// A rectangle that is empty or leaves the sheet counts as not opaque and is not remembered. Other
// answers stay for the sheet's lifetime, so the pixels must not change after the first query.
bool SpriteSheet::Opaque(int x, int y, int w, int h) const {
    if (!pixels_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > pixels_->w || y + h > pixels_->h) return false;
    // Four 16-bit fields side by side: x 1, y 2, w 3, h 4 gives 0x0001000200030004.
    const uint64_t key =
        (uint64_t(uint16_t(x)) << 48) | (uint64_t(uint16_t(y)) << 32) | (uint64_t(uint16_t(w)) << 16) | uint16_t(h);
    if (auto it = opaqueRects_.find(key); it != opaqueRects_.end()) return it->second;
    bool opaque = true;
    SDL_LockSurface(pixels_);
    for (int row = y; row < y + h && opaque; ++row) {
        auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_->pixels) +
                                                   static_cast<ptrdiff_t>(row) * pixels_->pitch);
        for (int col = x; col < x + w; ++col)
            if ((px[col] & 0xff000000u) != 0xff000000u) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(pixels_);
    opaqueRects_.emplace(key, opaque);
    return opaque;
}

void SpriteSheet::RendererCreated(SDL_Renderer* renderer) {
    g_renderer = renderer;
    g_generation = g_nextGeneration++;
}

// The end of a renderer that is no longer the current one changes nothing, so a replacement
// announced earlier keeps its textures.
void SpriteSheet::RendererDestroyed(SDL_Renderer* renderer) {
    if (g_renderer != renderer) return;
    g_renderer = nullptr;
    g_generation = 0;
}

}  // namespace engine
