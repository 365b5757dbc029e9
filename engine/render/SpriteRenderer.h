#pragma once
// SpriteRenderer: draws a sprite at its object's transform (pivot at the position, rotated and scaled with
// it). Animation tracks write `sprite` and `color`; presentation code swaps `material`.
#include <memory>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Simple: the sprite at its own size. Tiled: the sprite repeated to fill `size`. Stretched: scaled to `size`.
enum class SpriteDrawMode { Simple, Tiled, Stretched };

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;  ///< null draws nothing
    Color color = Color::White();    ///< multiplies the sprite's pixels
    bool flipX = false;
    bool flipY = false;
    /// What draws it; null means the default "Sprite" shader. Setting it replaces any own copy.
    std::shared_ptr<Material> material;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  ///< world units, for Tiled and Stretched (before the transform's scale)

    /// This renderer's own material: a copy of `material` made on the first call (and again after
    /// `material` was replaced), so changing it leaves other renderers alone. Safe in physics callbacks.
    const std::shared_ptr<Material>& GetMaterial();
    /// The material as set, shared with whoever else uses it (no copy).
    const std::shared_ptr<Material>& sharedMaterial() const { return material; }
    void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

    /// World-space size of what is drawn (sprite size or `size`), before the transform's scale.
    Vec2 drawnSize() const;

    void Draw(DrawContext& ctx) override;

private:
    const Material* ownCopy_ = nullptr;  // the copy GetMaterial made, to tell it from a newly set material
    REFLECT_TYPE(SpriteRenderer)
};

}  // namespace engine

REFLECT_ENUM(engine::SpriteDrawMode, "Simple", "Tiled", "Stretched")
