#include "engine/render/BlendedFill.h"

#include "engine/render/DrawArea.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Eight 16-bit lanes: the compiler keeps them in one vector register where it has them, in plain words where
// it does not (the browser build).
using Lanes = uint16_t __attribute__((vector_size(16)));

}  // namespace

BlendedFill::BlendedFill(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

bool BlendedFill::Fill(const SDL_FRect& rect, SDL_Color color) {
    if (!target_ || SDL_GetRenderTarget(renderer_)) return false;
    const uint32_t format = target_->format->format;
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(target_)) return false;
    // SDL places a fill by truncating its corner and size (a size at least 1), then clips it as any draw.
    const SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), SDL_max(static_cast<int>(rect.w), 1),
                        SDL_max(static_cast<int>(rect.h), 1)};
    SDL_Rect part;
    if (!VisiblePart(renderer_, area, part)) return false;
    if (part.w <= 0 || part.h <= 0) return true;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    part.x += viewport.x;  // into the target's own pixels
    part.y += viewport.y;
    if (part.x < 0 || part.y < 0 || part.x + part.w > target_->w || part.y + part.h > target_->h) return false;
    SDL_RenderFlush(renderer_);  // what was queued before lies under the fill
    return BlendRect(target_, part, color);
}

bool BlendedFill::BlendRect(SDL_Surface* surface, const SDL_Rect& area, SDL_Color color) {
    const uint32_t format = surface->format->format;
    const bool alpha = format == SDL_PIXELFORMAT_ARGB8888;
    if ((!alpha && format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(surface)) return false;
    // SDL: each channel becomes channel * (255 - a) / 255 + colour * a / 255, the alpha channel too
    // (ARGB8888), which RGB888 leaves 0. A pixel's bytes are blue, green, red, alpha: seen as two 16-bit
    // lanes, the low bytes hold blue and red, the high bytes green and alpha, so eight lanes (four pixels)
    // blend at once. x / 255 is (x + (x >> 8) + 1) >> 8, exact for 0..65025, and no lane overflows.
    const uint16_t a = color.a, inva = static_cast<uint16_t>(255 - a);
    const uint16_t r = static_cast<uint16_t>(color.r * a / 255), g = static_cast<uint16_t>(color.g * a / 255),
                   b = static_cast<uint16_t>(color.b * a / 255);
    const uint16_t topA = alpha ? a : 0;
    const uint16_t topMask = alpha ? 0xffff : 0x00ff;  // RGB888 writes its unused byte 0
    const Lanes addLow{b, r, b, r, b, r, b, r}, addHigh{g, topA, g, topA, g, topA, g, topA};
    const Lanes mask{0xffff, topMask, 0xffff, topMask, 0xffff, topMask, 0xffff, topMask};
    auto blend = [&](Lanes p) {
        Lanes low = (p & 0x00ff) * inva, high = (p >> 8) * inva;
        low = ((low + (low >> 8) + 1) >> 8) + addLow;
        high = ((high + (high >> 8) + 1) >> 8) + addHigh;
        return (low | high << 8) & mask;
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch +
                    static_cast<ptrdiff_t>(area.x) * 4;
        int x = 0;
        for (; x + 4 <= area.w; x += 4) {
            uint8_t* at = row + static_cast<ptrdiff_t>(x) * 4;
            Lanes p;
            std::memcpy(&p, at, sizeof p);
            p = blend(p);
            std::memcpy(at, &p, sizeof p);
        }
        for (; x < area.w; ++x) {  // the last pixels of the row, one lane pair each
            uint8_t* at = row + static_cast<ptrdiff_t>(x) * 4;
            Lanes p{};
            std::memcpy(&p, at, 4);
            p = blend(p);
            std::memcpy(at, &p, 4);
        }
    }
    return true;
}

}  // namespace engine
