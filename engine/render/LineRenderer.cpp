/*
 * Draws a polyline as a run of separate quads. Draw first fills points_ with world positions and
 * lengths_ with the arc length at each point; DrawPlain or DrawWire then fills cuts_ with sorted
 * arc lengths, and ForEachPiece turns each neighbouring pair of cuts into a quad for the caller's
 * lambda. These buffers are shared between the passes, so that order must hold, and each pass
 * rebuilds cuts_ for itself.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"

namespace engine {

REGISTER_COMPONENT(LineRenderer)

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("colorGradient", &LineRenderer::colorGradient);
    t.Field("materials", &LineRenderer::materials);
    t.Field<int>("sortingOrder", &LineRenderer::sortingOrder);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
                   std::to_string(positionCount()) + " points)");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " out of range (" +
                   std::to_string(positionCount()) + " points)");
        return {};
    }
    return positions[static_cast<size_t>(index)];
}

Color LineRenderer::ColorAt(float t) const {
    if (!colorGradient.empty()) return colorGradient.Evaluate(t);
    return Color::Lerp(startColor, endColor, math::Clamp01(t));
}

std::vector<std::shared_ptr<Material>>& LineRenderer::GetMaterials() {
    // ownCopies_ remembers the address of the copy made for each slot. A slot whose material still
    // has that address is left alone, while one that was given another material since is cloned
    // again. The addresses are only compared, and an empty slot receives a default material.
    ownCopies_.resize(materials.size(), nullptr);
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] && materials[i].get() == ownCopies_[i]) continue;
        materials[i] = materials[i] ? materials[i]->Clone() : std::make_shared<Material>();
        ownCopies_[i] = materials[i].get();
    }
    return materials;
}

void LineRenderer::WorldPoints(std::vector<Vec2>& out) const {
    out.clear();
    if (useWorldSpace) {
        for (auto& p : positions) out.push_back(p.xy());
        return;
    }
    // Only the points go through the object's matrix; the widths are used as world units whatever
    // its scale.
    Affine2 m = transform().WorldMatrix();
    for (auto& p : positions) out.push_back(m.Apply(p.xy()));
}

float LineRenderer::WorldLength() const {
    std::vector<Vec2> pts;
    WorldPoints(pts);
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += Vec2::Distance(pts[i - 1], pts[i]);
    return len;
}

// seg only moves forward, so the caller must start it at or before the segment that holds s. With
// lengths 0, 3, 7 and s = 5 it steps to segment 1 and returns the point (5 - 3) / 4 = 0.5 along
// it. A segment of no length yields its first point.
Vec2 LineRenderer::PointAt(float s, size_t& seg) const {
    while (seg + 2 < points_.size() && s > lengths_[seg + 1]) ++seg;
    float a = lengths_[seg], b = lengths_[seg + 1];
    float f = b > a ? (s - a) / (b - a) : 0.f;
    return Vec2::Lerp(points_[seg], points_[seg + 1], math::Clamp01(f));
}

void LineRenderer::Draw(DrawContext& ctx) {
    WorldPoints(points_);
    if (points_.size() < 2) return;
    lengths_.assign(1, 0.f);
    for (size_t i = 1; i < points_.size(); ++i)
        lengths_.push_back(lengths_.back() + Vec2::Distance(points_[i - 1], points_[i]));
    // A line whose points coincide stops here, which keeps the later divisions by the total length
    // away from zero.
    if (lengths_.back() <= 0) return;
    bool drewPlain = false;
    // The first entry that is not Wire, even a null one, draws the plain line and later ones add
    // nothing, whereas each Wire draws in its turn. A list holding only Wire materials gets no
    // plain line.
    for (auto& m : materials) {
        if (m && m->kind() == ShaderKind::Wire) DrawWire(ctx, *m);
        else if (!drewPlain) {
            DrawPlain(ctx);
            drewPlain = true;
        }
    }
    if (materials.empty()) DrawPlain(ctx);
}

template <class F> void LineRenderer::ForEachPiece(F&& draw) {
    float total = lengths_.back();
    size_t seg = 0;
    for (size_t i = 1; i < cuts_.size(); ++i) {
        Piece p;
        p.s0 = cuts_[i - 1];
        p.s1 = cuts_[i];
        // Cuts may repeat, for example a gradient key at time 0 and the first point both give 0;
        // such empty pieces are dropped here.
        if (p.s1 - p.s0 < 1e-5f) continue;
        size_t segStart = seg;
        p.a = PointAt(p.s0 + 1e-6f, seg);
        seg = segStart;
        p.b = PointAt(p.s1, seg);
        p.t0 = p.s0 / total;
        p.t1 = p.s1 / total;
        Vec2 d = (p.b - p.a).Normalized();
        if (d.SqrLength() == 0) continue;
        // n is the direction turned a quarter to the left, so the corners run counter-clockwise
        // from the right-hand side of the start, as FillQuad expects. w0 and w1 are half widths:
        // going from 0.2 to 0.4, the middle of the line gets 0.3 * 0.5 = 0.15.
        Vec2 n{-d.y, d.x};
        p.w0 = math::Lerp(startWidth, endWidth, p.t0) * 0.5f;
        p.w1 = math::Lerp(startWidth, endWidth, p.t1) * 0.5f;
        p.quad[0] = p.a - n * p.w0;
        p.quad[1] = p.b - n * p.w1;
        p.quad[2] = p.b + n * p.w1;
        p.quad[3] = p.a + n * p.w0;
        draw(p);
    }
}

void LineRenderer::DrawPlain(DrawContext& ctx) {
    float total = lengths_.back();
    // Pieces end at every point and at every gradient key, so a step gradient changes colour exactly there.
    cuts_.assign(lengths_.begin(), lengths_.end());
    for (auto& k : colorGradient.colorKeys) cuts_.push_back(math::Clamp01(k.time) * total);
    for (auto& k : colorGradient.alphaKeys) cuts_.push_back(math::Clamp01(k.time) * total);
    std::sort(cuts_.begin(), cuts_.end());
    bool step = !colorGradient.empty() && colorGradient.mode == GradientMode::Fixed;
    ForEachPiece([&](const Piece& p) {
        // A step colour is sampled mid-piece because a key's own time still belongs to the colour
        // before it. With keys at 0.5 and 1, the piece 0.5..1 sampled at its start would take the
        // first key; at 0.75 it takes the second.
        Color c0 = step ? ColorAt((p.t0 + p.t1) * 0.5f) : ColorAt(p.t0);
        Color c1 = step ? c0 : ColorAt(p.t1);
        const Color c[4] = {c0, c1, c1, c0};
        Vec2 mn{std::min(p.a.x, p.b.x) - p.w0 - p.w1, std::min(p.a.y, p.b.y) - p.w0 - p.w1};
        Vec2 mx{std::max(p.a.x, p.b.x) + p.w0 + p.w1, std::max(p.a.y, p.b.y) + p.w0 + p.w1};
        if (ctx.Visible(mn, mx)) ctx.FillQuad(p.quad, c);
    });
}

void LineRenderer::DrawWire(DrawContext& ctx, const Material& m) {
    const auto& id = Material::ids();
    float total = lengths_.back();
    float fill = math::Clamp01(m.GetFloat(id.fillingValue, 1.f));
    float end = total * fill;
    if (end <= 1e-5f) return;
    float tiling = m.GetFloat(id.tiling, 1.f);
    // Tiles are measured on the whole length, not the filled part, so changing the fill uncovers
    // tiles without moving them. A length of 10 with a tiling of 4 gives tiles of 2.5.
    float tileLen = tiling > 1e-4f ? total / tiling : total;
    if (tileLen < total / 4096.f) tileLen = total / 4096.f;  // a silly tiling must not stall the frame
    Color blend = m.GetColor(id.color);
    float blendAmount = math::Clamp01(m.GetFloat(id.colorBlendValue, 0.f));
    const Sprite* tex = m.GetTexture(id.mainTex).get();

    cuts_.clear();
    for (float s : lengths_)
        if (s < end) cuts_.push_back(s);
    // Cutting at each tile edge keeps a piece inside one tile, so its texture coordinates can run
    // straight from one end to the other.
    for (float s = tileLen; s < end; s += tileLen) cuts_.push_back(s);
    cuts_.push_back(end);
    std::sort(cuts_.begin(), cuts_.end());
    ForEachPiece([&](const Piece& p) {
        Color c0 = Color::Lerp(ColorAt(p.t0), blend, blendAmount), c1 = Color::Lerp(ColorAt(p.t1), blend, blendAmount);
        if (!tex) {
            const Color c[4] = {c0, c1, c1, c0};
            ctx.FillQuad(p.quad, c);
            return;
        }
        // Where this piece falls inside its tile, as sheet pixels across the sprite's width.
        float tileStart = std::floor((p.s0 + 1e-5f) / tileLen) * tileLen;
        // With tiles of 2.5, a piece from 3 to 4 lies in the tile starting at 2.5 and covers 0.2
        // to 0.6 of the sprite's width. Clamping absorbs rounding at tile edges.
        float f0 = math::Clamp01((p.s0 - tileStart) / tileLen), f1 = math::Clamp01((p.s1 - tileStart) / tileLen);
        const PixelRect& r = tex->rect;
        float u0 = r.x + r.w * f0, u1 = r.x + r.w * f1;
        const Vec2 uv[4] = {{u0, float(r.y + r.h)}, {u1, float(r.y + r.h)}, {u1, float(r.y)}, {u0, float(r.y)}};
        // TexturedQuad takes a single tint, so a textured piece has its start colour throughout
        // and the gradient advances piece by piece.
        ctx.TexturedQuad(*tex, false, p.quad, uv, c0);
    });
}

}  // namespace engine
