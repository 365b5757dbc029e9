#pragma once
// SpriteSheet: the pixels of one generated sheet, shared by all its frames, plus a white silhouette of
// them made at load (the flash and outline looks tint it). Textures for the current SDL renderer are made
// on first use and remembered until that renderer goes away.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class SpriteSheet {
public:
    /// Takes ownership of `surface` (converted to 32-bit ARGB); null gives an empty sheet.
    SpriteSheet(SDL_Surface* surface, std::string name);
    ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    const std::string& name() const { return name_; }
    int width() const;
    int height() const;
    SDL_Surface* surface() const { return pixels_; }
    SDL_Surface* silhouette() const { return silhouette_; }
    /// Every pixel of the rectangle (sheet pixels, y down) fully opaque: a copy of it at full alpha needs
    /// no blending (the same pixels, far cheaper). Found once per rectangle, then remembered.
    bool Opaque(int x, int y, int w, int h) const;
    /// Texture of the pixels (or of the silhouette) for this SDL renderer; null when the sheet is empty.
    /// `mirrored` gives the sheet flipped left to right (made on first use): a mirrored sprite is then a
    /// plain copy from x' = width - x - w, far cheaper in software than drawing it as triangles.
    /// `opaque` gives a texture that copies without blending and `tinted` one for copies with a colour or
    /// alpha other than white: each look has its own, as SDL's software renderer allocates whenever a
    /// texture's blend mode or tint changes (a plain texture then keeps its look from copy to copy).
    SDL_Texture* Texture(SDL_Renderer* renderer, bool silhouette, bool mirrored = false, bool opaque = false,
                         bool tinted = false) const;

    /// Called by the render system when it makes or destroys its SDL renderer (textures die with it).
    static void RendererCreated(SDL_Renderer* renderer);
    static void RendererDestroyed(SDL_Renderer* renderer);

private:
    std::string name_;
    SDL_Surface* pixels_ = nullptr;
    SDL_Surface* silhouette_ = nullptr;
    mutable std::unordered_map<uint64_t, bool> opaqueRects_;
    mutable SDL_Texture* textures_[16] = {};
    mutable uint64_t generation_ = 0;  // renderer generation the textures belong to
};

}  // namespace engine
