#pragma once
// ClippedCopy: scaled copies of a sheet that cross the edge of the target, made without SDL allocating. SDL's
// software renderer scales such a copy whole into a surface it allocates for that one copy, then blits the
// part that shows. Here only the part that shows is scaled, with SDL's own nearest sampling, into a scratch
// texture kept for the purpose, and blitted from there unscaled, with the copy's blending and tint: the same
// pixels, no allocation, nothing scaled for nothing. Copies that lie inside go to SDL as they are. A few
// scratch textures are kept, one per look (blend mode and tint), as SDL allocates whenever a texture's
// look changes.
//
// The same scratch draws quarter-turned copies (a vertical wire, a sprite turned 90 degrees): SDL's software
// renderer draws an axis-aligned quad as a plain copy and so shows such a texture mirrored instead of turned.
#include <SDL.h>

namespace engine {

class ClippedCopy {
public:
    /// Cuts only for a software renderer; a hardware one is handed every copy as it is.
    explicit ClippedCopy(SDL_Renderer* renderer);
    ~ClippedCopy();
    ClippedCopy(const ClippedCopy&) = delete;
    ClippedCopy& operator=(const ClippedCopy&) = delete;

    /// SDL_RenderCopy of `src` of `texture` onto `dst` with the texture's blend mode and colour and alpha
    /// mods. `pixels` are the texture's pixels (32-bit ARGB), stored flipped left to right in the texture
    /// when `mirrored`; without them the copy goes to SDL as it is.
    int Copy(SDL_Texture* texture, const SDL_Surface* pixels, bool mirrored, const SDL_Rect& src, const SDL_Rect& dst);
    /// A copy onto `dst` whose texture runs a quarter turn from the screen: texture columns (u, in texels)
    /// go from `uTop` to `uBottom` down the screen and texture rows (v) from `vLeft` to `vRight` across it,
    /// each sampled nearest. False, drawing nothing, where it cannot (a hardware renderer, no pixels): the
    /// caller draws the quad as triangles then.
    bool CopyTurned(SDL_Texture* texture, const SDL_Surface* pixels, float uTop, float uBottom, float vLeft,
                    float vRight, const SDL_Rect& dst);
    /// Copies cut so far (tests, benchmarks).
    int cutCopies() const { return cutCopies_; }

private:
    struct Look {
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        bool operator==(const Look&) const = default;
    };
    struct Scratch {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        Look look;
        int lastUsed = 0;
    };
    /// A scratch texture of at least w x h for copies of this look; null when none can be made.
    Scratch* ScratchFor(const Look& look, int w, int h);

    SDL_Renderer* renderer_;
    bool software_ = false;
    Scratch scratch_[4];
    int cutCopies_ = 0;
};

}  // namespace engine
