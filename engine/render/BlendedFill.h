#pragma once
// BlendedFill: see-through rectangle fills (a fade cover, a dimmed panel) written straight into a software
// renderer's target. SDL's own blended fill works a pixel and a channel at a time, about 2 ms for the whole
// screen at 1280x720; this one blends two channels of a pixel in each 32-bit step, with SDL's own integer
// formula, so the pixels are the same in a fraction of the time. Anything it does not know (a hardware
// renderer, a texture target, a scaled renderer, another pixel format) is left to SDL.
#include <SDL.h>

namespace engine {

class BlendedFill {
public:
    explicit BlendedFill(SDL_Renderer* renderer);
    /// The surface the renderer draws into, at each frame's start (a window's surface can be replaced).
    void SetTarget(SDL_Surface* target) { target_ = software_ ? target : nullptr; }

    /// SDL_RenderFillRectF of `rect` in `color` blended, as SDL would; false, drawing nothing, where it
    /// cannot (the caller hands the fill to SDL).
    bool Fill(const SDL_FRect& rect, SDL_Color color);

    /// Blends `color` over `area` of a 32-bit surface (ARGB8888 or RGB888) with SDL's formula. False for
    /// another format or a surface that must be locked.
    static bool BlendRect(SDL_Surface* surface, const SDL_Rect& area, SDL_Color color);

private:
    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    bool software_ = false;
};

}  // namespace engine
