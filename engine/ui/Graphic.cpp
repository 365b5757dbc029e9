/*
 * Supplies what drawable UI elements share: finding their rectangle, testing a point against it
 * and mixing their final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Field("raycastPadding", &Graphic::raycastPadding);
    t.Private("tint", &Graphic::tint);
}

UIRect* Graphic::rect() const {
    UIRect* r = GetComponent<UIRect>();
    // Warns once per graphic, since drawing and hit-testing keep asking; the flag is mutable
    // because this method is const.
    if (!r && !warned_) {
        warned_ = true;
        Log::Warning(Runtime::Describe(this) + ": a UI graphic needs a UIRect on its object; it draws nothing");
    }
    return r;
}

bool Graphic::HitTest(Vec2 canvasPoint) const {
    UIRect* r = rect();
    return r && r->Box().Contains(canvasPoint, raycastPadding);
}

Color Graphic::DrawColor(float groupAlpha) const {
    // Plain products: alpha 0.8 with a tint alpha of 0.5 in a group at 0.5 draws at 0.2.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

}  // namespace engine
