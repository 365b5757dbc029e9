/*
 * Turns sprites, quads, lines and rectangles, given in world units or screen pixels, into SDL
 * draws. World sprites pass through a look (flash, outline, fade) to a quad of four corners, and
 * the textured quads meet in Textured, which picks the cheapest way that fits: a plain copy, a
 * quarter-turned copy, or two triangles. Sprite corners run bottom-left, bottom-right, top-right,
 * top-left, with texture coordinates in sheet pixels at the same index, so the two arrays must be
 * reordered together. The copier and the blended fill are optional helpers, with SDL as the
 * fallback.
 */
#include "engine/render/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/BlendedFill.h"
#include "engine/render/ClippedCopy.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteSheet.h"

namespace engine {
namespace {

constexpr int kMaxTilesPerDraw = 4096;  // a mistyped size must not stall the frame

// Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(math::Clamp01(v) * 255.f + 0.5f); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A quad (screen pixels) wholly outside the screen draws nothing; SDL's triangles still allocate for it.
bool OffScreen(const Vec2 (&s)[4], const View& view) {
    const float minX = std::min({s[0].x, s[1].x, s[2].x, s[3].x}), maxX = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
    const float minY = std::min({s[0].y, s[1].y, s[2].y, s[3].y}), maxY = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
    return maxX < 0 || maxY < 0 || minX > static_cast<float>(view.width) || minY > static_cast<float>(view.height);
}

}  // namespace

// Tests a world-space box against the view's box. Touching edges count as visible, so the test can
// let through something that covers no pixel but does not drop anything that shows.
bool DrawContext::Visible(Vec2 mn, Vec2 mx) const {
    Vec2 vmin = view_.min(), vmax = view_.max();
    return mx.x >= vmin.x && mn.x <= vmax.x && mx.y >= vmin.y && mn.y <= vmax.y;
}

// Draws a quad that is a quarter turn from its texture through the copier. False means nothing was
// drawn and Textured goes on to triangles. The corners may come in any rotation or winding,
// because they are found by position and not by index.
bool DrawContext::TurnedCopy(const SpriteSheet& sheet, bool silhouette, const Vec2 (&s)[4], const Vec2 (&uv)[4],
                             const SDL_Color& c) {
    // An upright rectangle on screen (either winding), its corners found by position.
    const bool rect = (s[0].y == s[1].y && s[1].x == s[2].x && s[2].y == s[3].y && s[3].x == s[0].x) ||
                      (s[0].x == s[1].x && s[1].y == s[2].y && s[2].x == s[3].x && s[3].y == s[0].y);
    if (!rect) return false;
    const float minX = std::min({s[0].x, s[1].x, s[2].x, s[3].x}), maxX = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
    const float minY = std::min({s[0].y, s[1].y, s[2].y, s[3].y}), maxY = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
    if (maxX <= minX || maxY <= minY) return false;
    int topLeft = -1, topRight = -1, bottomLeft = -1;
    for (int i = 0; i < 4; ++i) {
        if (s[i].y == minY && s[i].x == minX) topLeft = i;
        if (s[i].y == minY && s[i].x == maxX) topRight = i;
        if (s[i].y == maxY && s[i].x == minX) bottomLeft = i;
    }
    if (topLeft < 0 || topRight < 0 || bottomLeft < 0) return false;
    // Turned: the texture's columns change down the screen and its rows across it.
    const Vec2 tl = uv[topLeft], tr = uv[topRight], bl = uv[bottomLeft];
    // Exact comparisons: along the top edge only v may change, and down the left edge only u. For
    // instance top-left (0, 8), top-right (0, 0) and bottom-left (16, 8) is a turned 16x8 sprite.
    // An upright or merely mirrored quad fails here.
    if (!(tl.x == tr.x && tl.y == bl.y && tl.x != bl.x && tl.y != tr.y)) return false;
    // The bitwise AND is 255 only when all four bytes are 255, so one lowered channel is enough to
    // count as tinted.
    const bool tinted = (c.r & c.g & c.b & c.a) != 255;
    SDL_Texture* tex = sheet.Texture(sdl_, silhouette, false, false, tinted);
    if (!tex) return false;
    // The mods must be set before the copy, as CopyTurned reads the tint and alpha back from the
    // texture.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // Edges on whole pixels, as the upright copies place theirs.
    const float x0 = std::round(minX), y0 = std::round(minY);
    // At least one pixel each way, so a thin sprite does not round away to nothing.
    const float x1 = std::max(std::round(maxX), x0 + 1), y1 = std::max(std::round(maxY), y0 + 1);
    const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                       static_cast<int>(y1 - y0)};
    // The ends go in as they lie on screen, top to bottom and left to right, not sorted: their
    // order tells the copier which way the picture runs.
    if (!copier_->CopyTurned(tex, silhouette ? sheet.silhouette() : sheet.surface(), tl.x, bl.x, tl.y, tr.y, dst))
        return false;
    ++drawCalls_;
    return true;
}

// Takes screen corners and texture coordinates in sheet pixels. The order of the attempts matters:
// the plain copy is tried first, then the off-screen test spares the other two any work, and
// triangles take whatever is left, such as free rotation or an upside-down picture.
void DrawContext::Textured(const SpriteSheet& sheet, bool silhouette, const Vec2 (&s)[4], const Vec2 (&uv)[4],
                           Color tint) {
    int texW = sheet.width(), texH = sheet.height();
    if (texW <= 0 || texH <= 0 || tint.a <= 0) return;
    SDL_Color c = ToSdl(tint);
    // Axis-aligned and not flipped upside down: a plain (scaled) copy, much cheaper than triangles in
    // software. Left-right mirrored sprites copy from the sheet's mirrored texture.
    bool axisAligned = s[0].y == s[1].y && s[1].x == s[2].x && s[2].y == s[3].y && s[3].x == s[0].x;
    if (axisAligned && s[1].x > s[0].x && s[3].y < s[0].y && uv[1].x != uv[0].x && uv[3].y < uv[0].y) {
        bool mirrored = uv[1].x < uv[0].x;
        // In the mirrored texture column u lies at texW - u. With a 64 wide sheet, columns 16 to
        // 32 drawn flipped arrive as 32 and 16 and become 32 to 48, so the source width is
        // positive again.
        float u0 = mirrored ? texW - uv[0].x : uv[0].x, u1 = mirrored ? texW - uv[1].x : uv[1].x;
        SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(uv[3].y)),
                     static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(uv[0].y - uv[3].y))};
        if (src.w <= 0 || src.h <= 0) return;
        // Blending an opaque pixel at full alpha gives the pixel itself: skip the per-pixel blend.
        const bool opaque = c.a == 255 && sheet.Opaque(mirrored ? texW - src.x - src.w : src.x, src.y, src.w, src.h);
        const bool tinted = (c.r & c.g & c.b & c.a) != 255;
        SDL_Texture* tex = sheet.Texture(sdl_, silhouette, mirrored, opaque, tinted);
        if (!tex) return;
        // Edges on whole pixels: neighbouring tiles round a shared edge the same way, so no hairline
        // of background shows between them at any zoom.
        float x0 = std::round(s[0].x), x1 = std::round(s[1].x), y0 = std::round(s[3].y), y1 = std::round(s[0].y);
        x1 = std::max(x1, x0 + 1);  // a sliver still shows as one pixel
        y1 = std::max(y1, y0 + 1);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)};
        // The surface handed over is the unmirrored one, and the flag tells the copier to flip the
        // columns it reads.
        if (copier_) copier_->Copy(tex, silhouette ? sheet.silhouette() : sheet.surface(), mirrored, src, dst);
        else SDL_RenderCopy(sdl_, tex, &src, &dst);
        ++drawCalls_;
        return;
    }
    if (OffScreen(s, view_)) return;
    // Tried only once the plain copy has been ruled out; on false the triangles below draw the
    // same quad.
    if (copier_ && TurnedCopy(sheet, silhouette, s, uv, c)) return;
    SDL_Texture* tex = sheet.Texture(sdl_, silhouette, false);
    if (!tex) return;
    // The tint travels in the vertex colours on this path, so the texture's own mods go back to
    // neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Vertex v[4];
    // Sample just inside the source rectangle so nearest sampling never picks a neighbouring frame.
    float umin = std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}), umax = std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x});
    float vmin = std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y}), vmax = std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y});
    for (int i = 0; i < 4; ++i) {
        // Columns 16 to 32 are sampled from 16.01 to 31.99. The division below then scales sheet
        // pixels to the 0 to 1 range that SDL's vertices use.
        float u = math::Clamp(uv[i].x, umin + 0.01f, umax - 0.01f),
              w = math::Clamp(uv[i].y, vmin + 0.01f, vmax - 0.01f);
        v[i].position = {s[i].x, s[i].y};
        v[i].color = c;
        v[i].tex_coord = {u / texW, w / texH};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, tex, v, 4, kIdx, 6);
    ++drawCalls_;
}

// Corners are in world units and paired with uv by index. Unlike SpriteQuad this does not reorder
// them, so a quad whose corners do not start at the bottom left on screen misses the plain copy
// and costs more.
void DrawContext::TexturedQuad(const Sprite& sprite, bool silhouette, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
                               Color tint) {
    const SpriteSheet* sheet = sprite.sheet().get();
    if (!sheet) return;
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = view_.WorldToScreen(corners[i]);
    Textured(*sheet, silhouette, s, uv, tint);
}

// Places the box mn..mx by the world transform and drops it early when its bounds miss the view.
// Flips only exchange texture coordinates here; the box itself is the caller's to move.
void DrawContext::SpriteQuad(const Sprite& sprite, bool silhouette, const Affine2& world, Vec2 mn, Vec2 mx,
                             PixelRect src, bool flipX, bool flipY, Color tint) {
    const SpriteSheet* sheet = sprite.sheet().get();
    if (!sheet || src.w <= 0 || src.h <= 0) return;
    Vec2 w[4] = {world.Apply({mn.x, mn.y}), world.Apply({mx.x, mn.y}), world.Apply({mx.x, mx.y}),
                 world.Apply({mn.x, mx.y})};
    Vec2 bmin{std::min({w[0].x, w[1].x, w[2].x, w[3].x}), std::min({w[0].y, w[1].y, w[2].y, w[3].y})};
    Vec2 bmax{std::max({w[0].x, w[1].x, w[2].x, w[3].x}), std::max({w[0].y, w[1].y, w[2].y, w[3].y})};
    if (!Visible(bmin, bmax)) return;
    float u0 = static_cast<float>(src.x), u1 = static_cast<float>(src.x + src.w);
    float vb = static_cast<float>(src.y + src.h), vt = static_cast<float>(src.y);  // bottom row is the larger y
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vb, vt);
    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = view_.WorldToScreen(w[i]);
    // A mirrored transform flips the quad on screen; reorder so the fast path sees it upright.
    if (s[1].x < s[0].x) {
        // Corners and texture coordinates swap together, so the picture is unchanged: corners at x
        // 50 and 10 become 10 and 50 with u reversed, which Textured reads as a left-right
        // mirrored copy.
        std::swap(s[0], s[1]);
        std::swap(s[2], s[3]);
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    // The same for top and bottom. The reversed v then rules out the plain copy, so an upside-down
    // sprite ends up as triangles.
    if (s[3].y > s[0].y) {
        std::swap(s[0], s[3]);
        std::swap(s[1], s[2]);
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    Textured(*sheet, silhouette, s, uv, tint);
}

// Without a material the kind is Sprite, so the cases that read m are reached only when it is set.
void DrawContext::SpriteWithLook(const Sprite& sprite, const Affine2& world, Vec2 mn, Vec2 mx, PixelRect src,
                                 bool flipX, bool flipY, Color tint, const Material* m) {
    ShaderKind kind = m ? m->kind() : ShaderKind::Sprite;
    const auto& id = Material::ids();
    switch (kind) {
        case ShaderKind::Flash:
            SpriteQuad(sprite, true, world, mn, mx, src, flipX, flipY, Mul(tint, m->GetColor(id.color)));
            return;
        case ShaderKind::Outline: {
            float alpha = m->GetFloat(id.outlineAlpha, 0.f);
            if (alpha > 0) {
                const auto& tex = m->GetTexture(id.outlineTex);
                Color ring = tex ? tex->averageColor() : m->GetColor(id.color);
                ring.a *= alpha * tint.a;
                float px = 1.f / sprite.pixelsPerUnit;  // one sprite pixel, in object space
                const Vec2 offsets[4] = {{px, 0}, {-px, 0}, {0, px}, {0, -px}};
                for (Vec2 o : offsets) {
                    Affine2 shifted = world;
                    // The offset goes through the transform as a direction, without translation,
                    // so the ring turns and scales with the sprite: at 16 pixels per unit and
                    // scale 2 it is 0.125 world units wide.
                    Vec2 d = world.ApplyVector(o);
                    shifted.tx += d.x;
                    shifted.ty += d.y;
                    SpriteQuad(sprite, true, shifted, mn, mx, src, flipX, flipY, ring);
                }
            }
            // Drawn last, over the four shifted silhouettes, so that only their rims stay visible
            // around it.
            SpriteQuad(sprite, false, world, mn, mx, src, flipX, flipY, tint);
            return;
        }
        // A fade covers the whole view; the sprite's place, size and tint play no part.
        case ShaderKind::Fade: DrawFade(m->GetFloat(id.fadeAmount, 1.f)); return;
        case ShaderKind::Wire:
        case ShaderKind::Sprite: SpriteQuad(sprite, false, world, mn, mx, src, flipX, flipY, tint); return;
    }
}

void DrawContext::DrawSprite(const Sprite& sprite, const Affine2& world, Color tint, bool flipX, bool flipY,
                             const Material* material) {
    Vec2 sz = sprite.size();
    // The pivot is a fraction of the size and lands on the object's origin. Width 2 with pivot
    // 0.25 spans -0.5 to 1.5, and flipped -1.5 to 0.5.
    Vec2 mn{-sprite.pivot.x * sz.x, -sprite.pivot.y * sz.y};
    Vec2 mx = mn + sz;
    // Flipping mirrors about the pivot, as a negative scale would.
    if (flipX) {
        float a = -mx.x, b = -mn.x;
        mn.x = a;
        mx.x = b;
    }
    if (flipY) {
        float a = -mx.y, b = -mn.y;
        mn.y = a;
        mx.y = b;
    }
    if (material && material->kind() == ShaderKind::Wire) {
        DrawSpriteTiled(sprite, world, mn, mx, tint, material);
        return;
    }
    SpriteWithLook(sprite, world, mn, mx, sprite.rect, flipX, flipY, tint, material);
}

// The box is used as given: a flip mirrors the picture inside it and does not move it about the
// pivot as DrawSprite does.
void DrawContext::DrawSpriteStretched(const Sprite& sprite, const Affine2& world, Vec2 mn, Vec2 mx, Color tint,
                                      bool flipX, bool flipY, const Material* material) {
    SpriteWithLook(sprite, world, mn, mx, sprite.rect, flipX, flipY, tint, material);
}

void DrawContext::DrawSpriteTiled(const Sprite& sprite, const Affine2& world, Vec2 mn, Vec2 mx, Color tint,
                                  const Material* material) {
    Vec2 tile = sprite.size();
    float endX = mx.x;
    const Material* look = material;
    if (material && material->kind() == ShaderKind::Wire) {
        // The wire look: "_Tiling" repeats across the length, drawn up to "_FillingValue" of it.
        const auto& id = Material::ids();
        float tiling = material->GetFloat(id.tiling, 1.f);
        // A length of 6 with tiling 3 gives tiles 2 long. A filling of 0.5 ends the drawing at 3,
        // after one whole tile and half of the next.
        if (tiling > 0) tile.x = (mx.x - mn.x) / tiling;
        endX = mn.x + (mx.x - mn.x) * math::Clamp01(material->GetFloat(id.fillingValue, 1.f));
        tint =
            Color::Lerp(tint, material->GetColor(id.color), math::Clamp01(material->GetFloat(id.colorBlendValue, 0.f)));
        // The colour is already mixed into the tint, so the tiles are drawn as plain sprites.
        look = nullptr;
    }
    // The loops below advance by the tile size, so a zero or negative one would never end.
    if (tile.x <= 1e-4f || tile.y <= 1e-4f) return;
    int count = 0;
    // The small margin keeps rounding in the running sum from adding a sliver of a tile at the
    // end.
    for (float y = mn.y; y < mx.y - 1e-5f; y += tile.y) {
        float y1 = std::min(y + tile.y, mx.y);
        float fy = (y1 - y) / tile.y;
        for (float x = mn.x; x < endX - 1e-5f; x += tile.x) {
            // Tiles outside the view count too, since they are dropped only later, in SpriteQuad.
            // Past the limit the rest of the area stays undrawn.
            if (++count > kMaxTilesPerDraw) return;
            float x1 = std::min(x + tile.x, endX);
            float fx = (x1 - x) / tile.x;
            PixelRect src = sprite.rect;
            src.w = std::max(1, static_cast<int>(std::lround(sprite.rect.w * fx)));
            // A cut tile takes the matching share of the source, at least one pixel. For 16 rows
            // and a quarter tile h is 4 and src.y moves down by 12, because source rows count
            // downward while tiles fill upward.
            int h = std::max(1, static_cast<int>(std::lround(sprite.rect.h * fy)));
            src.y += sprite.rect.h - h;  // keep the bottom rows of a cut tile
            src.h = h;
            SpriteWithLook(sprite, world, {x, y}, {x1, y1}, src, false, false, tint, look);
        }
    }
}

// Colours blend between the corners. No blend mode is set here: an untextured quad uses the
// renderer's draw blend mode, which is why FillRect switches it back after an opaque fill.
void DrawContext::FillQuad(const Vec2 (&corners)[4], const Color (&colors)[4]) {
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = view_.WorldToScreen(corners[i]);
    if (OffScreen(s, view_)) return;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {s[i].x, s[i].y};
        v[i].color = ToSdl(colors[i]);
        v[i].tex_coord = {0, 0};
    }
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl_, nullptr, v, 4, kIdx, 6);
    ++drawCalls_;
}

void DrawContext::Line(Vec2 a, Vec2 b, float width, Color ca, Color cb) {
    Vec2 d = (b - a).Normalized();
    if (d.SqrLength() == 0 || width <= 0) return;
    Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    Vec2 mn{std::min(a.x, b.x) - width, std::min(a.y, b.y) - width},
        mx{std::max(a.x, b.x) + width, std::max(a.y, b.y) + width};
    if (!Visible(mn, mx)) return;
    const Vec2 q[4] = {a - n, b - n, b + n, a + n};
    // Colours follow the corners of q, so the line shades from ca at a to cb at b.
    const Color c[4] = {ca, cb, cb, ca};
    FillQuad(q, c);
}

void DrawContext::FillRect(ScreenRect r, Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_Color s = ToSdl(c);
    // An opaque fill blended gives its own colour: a plain fill is the same pixels, several times cheaper.
    // Blending is left on after it, as untextured quads draw with it.
    const bool opaque = s.a == 255;
    SDL_FRect f{r.x, r.y, r.w, r.h};
    // When Fill returns false it has drawn nothing, so the SDL fill below cannot blend the colour
    // twice.
    if (!opaque && fill_ && fill_->Fill(f, s)) {
        ++drawCalls_;
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, s.r, s.g, s.b, s.a);
    SDL_RenderFillRectF(sdl_, &f);
    if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    ++drawCalls_;
}

void DrawContext::DrawRectOutline(ScreenRect r, Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, s.r, s.g, s.b, s.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderDrawRectF(sdl_, &f);
    ++drawCalls_;
}

void DrawContext::DrawSpriteScreenPart(const Sprite& sprite, ScreenRect r, Vec2 uvMin, Vec2 uvMax, Color tint) {
    const SpriteSheet* sheet = sprite.sheet().get();
    if (!sheet) return;
    const PixelRect& p = sprite.rect;
    float u0 = p.x + p.w * uvMin.x, u1 = p.x + p.w * uvMax.x;
    // uvMin and uvMax are fractions of the sprite measured up from its bottom, while sheet rows
    // count down. For a rect at y 32 and 16 high, 0 to 0.25 gives rows 44 to 48, the bottom four.
    float vb = p.y + p.h * (1 - uvMin.y), vt = p.y + p.h * (1 - uvMax.y);
    Vec2 s[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
    Vec2 uv[4] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    Textured(*sheet, false, s, uv, tint);
}

// Only the fade and flash looks differ on this path; outline and wire materials draw the plain
// sprite.
void DrawContext::DrawSpriteScreen(const Sprite& sprite, ScreenRect r, Color tint, const Material* m) {
    const SpriteSheet* sheet = sprite.sheet().get();
    if (!sheet) return;
    ShaderKind kind = m ? m->kind() : ShaderKind::Sprite;
    if (kind == ShaderKind::Fade) {
        Color cover = Color::Black();
        // Here the fade covers just r, not the whole view, and takes only the alpha of the tint.
        cover.a = FadeAlpha(m->GetFloat(Material::ids().fadeAmount, 1.f)) * tint.a;
        FillRect(r, cover);
        return;
    }
    bool silhouette = kind == ShaderKind::Flash;
    if (silhouette) tint = Mul(tint, m->GetColor(Material::ids().color));
    const PixelRect& p = sprite.rect;
    Vec2 s[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
    Vec2 uv[4] = {{float(p.x), float(p.y + p.h)},
                  {float(p.x + p.w), float(p.y + p.h)},
                  {float(p.x + p.w), float(p.y)},
                  {float(p.x), float(p.y)}};
    Textured(*sheet, silhouette, s, uv, tint);
}

// Stretches the whole texture over r, with fractional edges passed on unrounded. The tint stays
// set on the texture afterwards.
void DrawContext::DrawTexture(SDL_Texture* tex, ScreenRect r, Color tint) {
    if (!tex || tint.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopyF(sdl_, tex, nullptr, &dst);
    ++drawCalls_;
}

void DrawContext::DrawFade(float fadeAmount, Color cover) {
    // Scales the cover's own alpha; when the result is 0 FillRect returns without drawing.
    cover.a *= FadeAlpha(fadeAmount);
    FillRect({0, 0, static_cast<float>(view_.width), static_cast<float>(view_.height)}, cover);
}

}  // namespace engine
