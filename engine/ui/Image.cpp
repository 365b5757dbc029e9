/*
 * Draws a sprite, a plain rectangle or a black fade cover into the object's UI rectangle. DrawUI
 * gets the area from DrawnBox, which fits the aspect first and then cuts the fill, converts it to
 * screen space and picks one of the three. For a filled sprite it cuts the texture by the same
 * fraction as the box.
 */
#include "engine/ui/Image.h"

#include "engine/render/DrawContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(Image)

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("material", &Image::material);
}

const std::shared_ptr<Material>& Image::GetMaterial() {
    // ownCopy_ remembers the last copy made here. A different pointer in material means it was
    // assigned since, so it is cloned again; without one, a default material is made.
    if (!material || material.get() != ownCopy_) {
        material = material ? material->Clone() : std::make_shared<Material>();
        ownCopy_ = material.get();
    }
    return material;
}

namespace {
UIBox Fit(UIBox b, const Sprite& s) {
    Vec2 size = b.size();
    if (s.rect.w <= 0 || s.rect.h <= 0 || size.x <= 0 || size.y <= 0) return b;
    float aspect = static_cast<float>(s.rect.w) / static_cast<float>(s.rect.h);
    // The tighter side decides: a 200 by 100 sprite has aspect 2, so in a 100 by 100 box it
    // becomes 100 by 50, centred.
    Vec2 fitted = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
    Vec2 c = b.center();
    return {c - fitted * 0.5f, c + fitted * 0.5f};
}
}  // namespace

UIBox Image::DrawnBox() const {
    UIRect* r = rect();
    if (!r) return {};
    UIBox b = r->Box();
    if (preserveAspect && sprite) b = Fit(b, *sprite);
    if (type == ImageType::Filled) {
        float f = math::Clamp01(fillAmount);
        float w = (b.max.x - b.min.x) * f;
        // The edge at the origin stays put and the other moves: filling 0.25 of a width of 200
        // from the right leaves the last 50 units.
        if (fillOrigin == FillOrigin::Left) b.max.x = b.min.x + w;
        else b.min.x = b.max.x - w;
    }
    return b;
}

void Image::DrawUI(DrawContext& ctx, const Canvas& canvas, float groupAlpha) {
    if (!rect()) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    UIBox b = DrawnBox();
    if (b.max.x - b.min.x <= 0 || b.max.y - b.min.y <= 0) return;
    ScreenRect sr = canvas.ToScreen(b);
    // Tested before the sprite, so a fade covers the box in black whether or not a sprite is set;
    // only the alpha of the image's colour matters.
    if (material && material->kind() == ShaderKind::Fade) {
        Color cover = Color::Black();
        cover.a = DrawContext::FadeAlpha(material->GetFloat(Material::ids().fadeAmount, 1.f)) * c.a;
        if (cover.a > 0) ctx.FillRect(sr, cover);
        return;
    }
    if (!sprite) {
        ctx.FillRect(sr, c);
        return;
    }
    if (type == ImageType::Filled) {
        float f = math::Clamp01(fillAmount);
        // Matches the cut in DrawnBox, so the sprite is cropped rather than squeezed: 0.25 from
        // the right shows u from 0.75 to 1.
        Vec2 uvMin = fillOrigin == FillOrigin::Left ? Vec2{0, 0} : Vec2{1 - f, 0};
        Vec2 uvMax = fillOrigin == FillOrigin::Left ? Vec2{f, 1} : Vec2{1, 1};
        ctx.DrawSpriteScreenPart(*sprite, sr, uvMin, uvMax, c);
    } else {
        ctx.DrawSpriteScreen(*sprite, sr, c, material.get());
    }
}

}  // namespace engine
