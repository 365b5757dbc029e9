#include "engine/render/ClippedCopy.h"

#include "engine/render/DrawArea.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {
namespace {

// SDL's nearest sampling in its 16.16 fixed point: destination pixel i of a copy of srcLen pixels onto
// dstLen takes source pixel (step / 2 + i * step) >> 16, step = (srcLen << 16) / dstLen.
uint32_t Step(int srcLen, int dstLen) { return (static_cast<uint32_t>(srcLen) << 16) / static_cast<uint32_t>(dstLen); }

// Unsigned arithmetic wraps as SDL's running sum does.
int Sample(uint32_t step, int i) { return static_cast<int>((step / 2 + static_cast<uint32_t>(i) * step) >> 16); }

constexpr int kMaxScratch = 8192;  // per side; a larger cut is left to SDL

}  // namespace

ClippedCopy::ClippedCopy(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

ClippedCopy::~ClippedCopy() {
    for (Scratch& s : scratch_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

ClippedCopy::Scratch* ClippedCopy::ScratchFor(const Look& look, int w, int h) {
    if (w > kMaxScratch || h > kMaxScratch) return nullptr;
    Scratch* pick = nullptr;
    for (Scratch& s : scratch_)
        if (s.texture && s.look == look) pick = &s;
    if (!pick) {
        pick = &scratch_[0];  // none of this look yet: the empty or the longest unused
        for (Scratch& s : scratch_)
            if (!s.texture || (pick->texture && s.lastUsed < pick->lastUsed)) pick = &s;
    }
    if (w > pick->w || h > pick->h) {
        // Grows to the largest cut seen (at most the screen), then stays.
        if (pick->texture) SDL_DestroyTexture(pick->texture);
        pick->w = std::max(pick->w, w);
        pick->h = std::max(pick->h, h);
        pick->texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pick->w, pick->h);
        if (!pick->texture) {
            *pick = {};
            return nullptr;
        }
        pick->look = Look{};
        pick->look.blend = SDL_BLENDMODE_INVALID;  // set below
    }
    if (!(pick->look == look)) {
        SDL_SetTextureBlendMode(pick->texture, look.blend);
        SDL_SetTextureColorMod(pick->texture, look.r, look.g, look.b);
        SDL_SetTextureAlphaMod(pick->texture, look.a);
        pick->look = look;
    }
    pick->lastUsed = ++cutCopies_;
    return pick;
}

int ClippedCopy::Copy(SDL_Texture* texture, const SDL_Surface* pixels, bool mirrored, const SDL_Rect& src,
                      const SDL_Rect& dst) {
    // Unscaled copies SDL clips itself; so does a texture target, which this never draws into.
    if (!software_ || !pixels || pixels->format->BytesPerPixel != 4 || (src.w == dst.w && src.h == dst.h) ||
        src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || SDL_GetRenderTarget(renderer_) || src.x < 0 ||
        src.y < 0 || src.x + src.w > pixels->w || src.y + src.h > pixels->h)
        return SDL_RenderCopy(renderer_, texture, &src, &dst);
    SDL_Rect part;
    if (!VisiblePart(renderer_, dst, part)) return SDL_RenderCopy(renderer_, texture, &src, &dst);
    if (part.w == dst.w && part.h == dst.h) return SDL_RenderCopy(renderer_, texture, &src, &dst);  // inside
    if (part.w <= 0 || part.h <= 0) return 0;
    // The look of the copy goes on the blit from the scratch, as SDL's own surface carries it.
    Look look;
    SDL_GetTextureBlendMode(texture, &look.blend);
    SDL_GetTextureColorMod(texture, &look.r, &look.g, &look.b);
    SDL_GetTextureAlphaMod(texture, &look.a);
    Scratch* scratch = ScratchFor(look, part.w, part.h);
    if (!scratch) return SDL_RenderCopy(renderer_, texture, &src, &dst);

    const SDL_Rect cut{0, 0, part.w, part.h};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch->texture, &cut, &out, &pitch) != 0)
        return SDL_RenderCopy(renderer_, texture, &src, &dst);
    const uint32_t stepX = Step(src.w, dst.w), stepY = Step(src.h, dst.h);
    const int dx0 = part.x - dst.x, dy0 = part.y - dst.y;
    for (int y = 0; y < part.h; ++y) {
        const int sy = src.y + Sample(stepY, dy0 + y);
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) +
                                                           static_cast<ptrdiff_t>(sy) * pixels->pitch);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < part.w; ++x) {
            const int tx = src.x + Sample(stepX, dx0 + x);  // column of the texture
            row[x] = in[mirrored ? pixels->w - 1 - tx : tx];
        }
    }
    SDL_UnlockTexture(scratch->texture);
    return SDL_RenderCopy(renderer_, scratch->texture, &cut, &part);
}

bool ClippedCopy::CopyTurned(SDL_Texture* texture, const SDL_Surface* pixels, float uTop, float uBottom, float vLeft,
                             float vRight, const SDL_Rect& dst) {
    if (!software_ || !texture || !pixels || pixels->format->BytesPerPixel != 4 || dst.w <= 0 || dst.h <= 0 ||
        SDL_GetRenderTarget(renderer_))
        return false;
    // Texel spans on whole texels, as the upright copies round theirs.
    const int u0 = static_cast<int>(std::lround(std::min(uTop, uBottom))),
              u1 = static_cast<int>(std::lround(std::max(uTop, uBottom)));
    const int v0 = static_cast<int>(std::lround(std::min(vLeft, vRight))),
              v1 = static_cast<int>(std::lround(std::max(vLeft, vRight)));
    if (u1 <= u0 || v1 <= v0 || u0 < 0 || v0 < 0 || u1 > pixels->w || v1 > pixels->h) return false;
    SDL_Rect part;
    if (!VisiblePart(renderer_, dst, part)) return false;
    if (part.w <= 0 || part.h <= 0) return true;  // nothing shows
    Look look;
    SDL_GetTextureBlendMode(texture, &look.blend);
    SDL_GetTextureColorMod(texture, &look.r, &look.g, &look.b);
    SDL_GetTextureAlphaMod(texture, &look.a);
    Scratch* scratch = ScratchFor(look, part.w, part.h);
    if (!scratch) return false;
    const SDL_Rect cut{0, 0, part.w, part.h};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch->texture, &cut, &out, &pitch) != 0) return false;
    const uint32_t stepU = Step(u1 - u0, dst.h), stepV = Step(v1 - v0, dst.w);
    const bool uDown = uTop <= uBottom, vRightward = vLeft <= vRight;
    const int dx0 = part.x - dst.x, dy0 = part.y - dst.y;
    const auto* base = static_cast<const uint8_t*>(pixels->pixels);
    for (int y = 0; y < part.h; ++y) {
        const int du = Sample(stepU, dy0 + y);
        const int tx = uDown ? u0 + du : u1 - 1 - du;  // the texture column this screen row shows
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < part.w; ++x) {
            const int dv = Sample(stepV, dx0 + x);
            const int ty = vRightward ? v0 + dv : v1 - 1 - dv;
            row[x] = reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(ty) * pixels->pitch)[tx];
        }
    }
    SDL_UnlockTexture(scratch->texture);
    SDL_RenderCopy(renderer_, scratch->texture, &cut, &part);
    return true;
}

}  // namespace engine
