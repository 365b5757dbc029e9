/*
 * Chooses how a sprite reaches the DrawContext: as a screen fade, at its own size, stretched or
 * tiled. The material's shader kind is looked at first, then the draw mode. Materials stay shared
 * until GetMaterial swaps in a private copy.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawContext.h"

namespace engine {

REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field<int>("sortingOrder", &SpriteRenderer::sortingOrder);
    t.Field("material", &SpriteRenderer::material);
    t.Field("drawMode", &SpriteRenderer::drawMode);
    t.Field("size", &SpriteRenderer::size);
}

// A second call finds `material` still equal to ownCopy_ and returns it without cloning again.
// With no material set, a default one is created instead of a clone.
const std::shared_ptr<Material>& SpriteRenderer::GetMaterial() {
    if (!material || material.get() != ownCopy_) {
        material = material ? material->Clone() : std::make_shared<Material>();
        ownCopy_ = material.get();
    }
    return material;
}

Vec2 SpriteRenderer::drawnSize() const {
    if (drawMode != SpriteDrawMode::Simple) return size;
    return sprite ? sprite->size() : Vec2{};
}

// The fade test precedes the sprite test, so a fade needs no sprite.
void SpriteRenderer::Draw(DrawContext& ctx) {
    const Material* m = material.get();
    if (m && m->kind() == ShaderKind::Fade) {
        // The fade covers the whole screen whatever its sprite.
        ctx.DrawFade(m->GetFloat(Material::ids().fadeAmount, 1.f));
        return;
    }
    if (!sprite) return;
    Affine2 world = transform().WorldMatrix();
    if (drawMode == SpriteDrawMode::Simple) {
        ctx.DrawSprite(*sprite, world, color, flipX, flipY, m);
        return;
    }
    // Puts the pivot at local 0: size 4 x 2 with a centred pivot spans (-2, -1) to (2, 1).
    Vec2 mn{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    Vec2 mx = mn + size;
    if (drawMode == SpriteDrawMode::Stretched && !(m && m->kind() == ShaderKind::Wire))
        ctx.DrawSpriteStretched(*sprite, world, mn, mx, color, flipX, flipY, m);
    else ctx.DrawSpriteTiled(*sprite, world, mn, mx, color, m);
}

}  // namespace engine
