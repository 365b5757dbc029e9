#pragma once
// LineRenderer: a polyline of some width through `positions` (world units, or local to the object when
// useWorldSpace is off). Its colour runs along the length from colorGradient, or from startColor to
// endColor when the gradient has no keys. Materials draw in order: plain ones colour the line; a "Wire"
// material tiles its "_MainTex" sprite along the line up to its "_FillingValue" (see Material.h).
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;  ///< world units
    float endWidth = 0.1f;    ///< world units
    Color startColor = Color::White();
    Color endColor = Color::White();
    Gradient colorGradient;  ///< used when it has keys
    std::vector<std::shared_ptr<Material>> materials;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    /// Out-of-range indices are logged and ignored.
    void SetPosition(int index, Vec3 p);
    /// The point, or the origin (logged) when the index is out of range.
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void SetWidth(float w) { startWidth = endWidth = w; }

    /// The colour at a fraction 0..1 of the length.
    Color ColorAt(float t) const;
    /// Total length in world units of the line as drawn.
    float WorldLength() const;
    /// Per-object copies of the materials, made on first call (like SpriteRenderer::GetMaterial).
    std::vector<std::shared_ptr<Material>>& GetMaterials();
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }

    void Draw(DrawContext& ctx) override;
    DrawKind drawKind() const override { return DrawKind::Line; }

private:
    void WorldPoints(std::vector<Vec2>& out) const;
    // One quad of the line between two cuts: arc lengths, 0..1 along the line, ends, half widths, corners.
    struct Piece {
        float s0 = 0, s1 = 0, t0 = 0, t1 = 0, w0 = 0, w1 = 0;
        Vec2 a, b;
        Vec2 quad[4];
    };
    template <class F> void ForEachPiece(F&& draw);
    void DrawPlain(DrawContext& ctx);
    void DrawWire(DrawContext& ctx, const Material& m);
    Vec2 PointAt(float s, size_t& seg) const;  // by arc length over points_
    std::vector<Vec2> points_;
    std::vector<float> lengths_;  // cumulative
    std::vector<float> cuts_;
    std::vector<const Material*> ownCopies_;
    REFLECT_TYPE(LineRenderer)
};

}  // namespace engine
