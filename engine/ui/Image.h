#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its UIRect. Filled images show only
// the part `fillAmount` of their width, from the left or from the right: health bars and charge meters.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  ///< "SHEET/FRAME"; none draws a rectangle of `color`
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;         ///< 0..1 of the width shown when Filled
    bool preserveAspect = false;  ///< fit the sprite inside the rectangle without stretching it
    /// How it draws; null is the plain "Sprite" look. "Fade" covers the rectangle black by "_FadeAmount"
    /// (a full-screen transition image), "Flash" draws the sprite's silhouette.
    std::shared_ptr<Material> material;

    /// This image's own material: a copy of `material` made on the first call (and again after `material`
    /// was replaced), so changing it leaves other images alone.
    const std::shared_ptr<Material>& GetMaterial();

    /// The part of the rectangle (canvas units) that is drawn, after fill and aspect.
    UIBox DrawnBox() const;

    void DrawUI(DrawContext& ctx, const Canvas& canvas, float groupAlpha) override;

private:
    const Material* ownCopy_ = nullptr;
    REFLECT_TYPE(Image)
};

}  // namespace engine

REFLECT_ENUM(engine::ImageType, "Simple", "Filled")
REFLECT_ENUM(engine::FillOrigin, "Left", "Right")
