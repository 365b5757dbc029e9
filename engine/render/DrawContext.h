#pragma once
// DrawContext: what a renderer or an overlay pass draws with during one frame: the SDL renderer, the camera
// view, and drawing calls in world units (y up) or screen pixels (y down, 0,0 top-left). Valid only inside
// the render system's draw; never call it from a physics callback.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

class ClippedCopy;
class BlendedFill;
class Material;

/// A rectangle in screen pixels, y down from the top-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// The camera as the frame sees it.
struct View {
    Vec2 position{0, 0};             ///< world units, centre of the screen
    float orthographicSize = 5;      ///< half the visible height, world units
    int width = 1280, height = 720;  ///< pixels
    float pixelsPerUnit() const { return height / (2.f * orthographicSize); }
    Vec2 WorldToScreen(Vec2 w) const {
        float ppu = pixelsPerUnit();
        return {width * 0.5f + (w.x - position.x) * ppu, height * 0.5f - (w.y - position.y) * ppu};
    }
    Vec2 ScreenToWorld(Vec2 s) const {
        float ppu = pixelsPerUnit();
        return {position.x + (s.x - width * 0.5f) / ppu, position.y - (s.y - height * 0.5f) / ppu};
    }
    Vec2 min() const { return ScreenToWorld({0, static_cast<float>(height)}); }
    Vec2 max() const { return ScreenToWorld({static_cast<float>(width), 0}); }
};

class DrawContext {
public:
    /// `copier` (may be null) makes the axis-aligned sprite copies, see ClippedCopy.h; `fill` (may be null)
    /// the see-through rectangle fills, see BlendedFill.h.
    DrawContext(SDL_Renderer* renderer, View view, ClippedCopy* copier = nullptr, BlendedFill* fill = nullptr)
        : sdl_(renderer), view_(view), copier_(copier), fill_(fill) {}

    SDL_Renderer* sdl() const { return sdl_; }
    const View& view() const { return view_; }
    void SetView(View v) { view_ = v; }
    int drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }
    /// True when a world-space box overlaps the screen.
    bool Visible(Vec2 min, Vec2 max) const;

    // ---- world space ----
    /// A sprite placed by `world` (its pivot at the origin), with the look `material` asks for (null: plain).
    void DrawSprite(const Sprite& sprite, const Affine2& world, Color tint, bool flipX, bool flipY,
                    const Material* material);
    /// The part `localMin..localMax` (object space) filled with the sprite repeated at its own size.
    void DrawSpriteTiled(const Sprite& sprite, const Affine2& world, Vec2 localMin, Vec2 localMax, Color tint,
                         const Material* material);
    /// The sprite stretched over `localMin..localMax` in object space.
    void DrawSpriteStretched(const Sprite& sprite, const Affine2& world, Vec2 localMin, Vec2 localMax, Color tint,
                             bool flipX, bool flipY, const Material* material);
    /// An untextured quad with a colour per corner (counter-clockwise from any corner), world units.
    void FillQuad(const Vec2 (&corners)[4], const Color (&colors)[4]);
    /// A textured quad: corners in world units, uv in sheet pixels, one tint.
    void TexturedQuad(const Sprite& sprite, bool silhouette, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint);
    /// A line of `width` world units between two points (no caps).
    void Line(Vec2 a, Vec2 b, float width, Color ca, Color cb);

    // ---- screen space (UI, overlays) ----
    void FillRect(ScreenRect r, Color c);
    void DrawRectOutline(ScreenRect r, Color c);
    /// The sprite stretched over a screen rectangle; `material` Flash/Fade apply, others draw plain.
    void DrawSpriteScreen(const Sprite& sprite, ScreenRect r, Color tint, const Material* material = nullptr);
    /// A part of the sprite (0..1 of its width and height from the bottom-left) over `r` (image fill).
    void DrawSpriteScreenPart(const Sprite& sprite, ScreenRect r, Vec2 uvMin, Vec2 uvMax, Color tint);
    /// A whole texture (text) over a screen rectangle, tinted.
    void DrawTexture(SDL_Texture* texture, ScreenRect r, Color tint);
    /// The full-screen cover of the "Fade" shader: -0.1 covers the screen black, 1.0 shows it.
    void DrawFade(float fadeAmount, Color cover = Color::Black());
    /// Black cover alpha (0..1) for a "_FadeAmount" value.
    static float FadeAlpha(float fadeAmount) { return math::Clamp01((1.f - fadeAmount) / 1.1f); }

private:
    void Textured(const class SpriteSheet& sheet, bool silhouette, const Vec2 (&screen)[4], const Vec2 (&uv)[4],
                  Color tint);
    /// A quad upright on screen whose texture is turned a quarter (a vertical wire): drawn as a turned copy.
    /// False when the quad is not one, or the copier cannot (the caller draws triangles).
    bool TurnedCopy(const class SpriteSheet& sheet, bool silhouette, const Vec2 (&screen)[4], const Vec2 (&uv)[4],
                    const SDL_Color& tint);
    void SpriteQuad(const Sprite& sprite, bool silhouette, const Affine2& world, Vec2 localMin, Vec2 localMax,
                    PixelRect src, bool flipX, bool flipY, Color tint);
    void SpriteWithLook(const Sprite& sprite, const Affine2& world, Vec2 localMin, Vec2 localMax, PixelRect src,
                        bool flipX, bool flipY, Color tint, const Material* material);

    SDL_Renderer* sdl_;
    View view_;
    ClippedCopy* copier_;
    BlendedFill* fill_;
    int drawCalls_ = 0;
};

}  // namespace engine
