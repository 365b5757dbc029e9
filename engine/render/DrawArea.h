#pragma once
// DrawArea: where a software renderer's next draw can reach, as SDL clips it: the viewport, cut by the clip
// rectangle and by the target. The copier and the blended fill, which write pixels themselves, ask it.
#include <SDL.h>

namespace engine {

/// The part of `rect` (viewport coordinates) that a draw reaches, in viewport coordinates; empty when none.
/// False when SDL's own rules apply instead: a scaled renderer, or one without an output size.
inline bool VisiblePart(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Rect& part) {
    float scaleX = 1, scaleY = 1;
    int outW = 0, outH = 0;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1 || SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    const SDL_Rect target{-viewport.x, -viewport.y, outW, outH};
    SDL_Rect bounds = viewport.w > 0 && viewport.h > 0 ? SDL_Rect{0, 0, viewport.w, viewport.h} : target;
    part = SDL_Rect{0, 0, 0, 0};
    if (!SDL_IntersectRect(&bounds, &target, &bounds)) return true;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    SDL_IntersectRect(&bounds, &rect, &part);
    return true;
}

}  // namespace engine
