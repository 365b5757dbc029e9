/*
 * Computes a UI element's rectangle from its anchors, pivot and offsets. Box asks ParentBox, which
 * calls Box on the nearest rectangle above, so the layout recurses up to a canvas. Nothing is
 * cached, so a changed ancestor shows in the next call.
 */
#include "engine/ui/UIRect.h"

#include "engine/render/DrawContext.h"
#include "engine/ui/Canvas.h"

namespace engine {

REGISTER_COMPONENT(UIRect)

void UIRect::Reflect(TypeBuilder<UIRect>& t) {
    t.Field("anchorMin", &UIRect::anchorMin);
    t.Field("anchorMax", &UIRect::anchorMax);
    t.Field("pivot", &UIRect::pivot);
    t.Field("anchoredPosition", &UIRect::anchoredPosition);
    t.Field("sizeDelta", &UIRect::sizeDelta);
}

Canvas* UIRect::canvas() const { return sceneObject().GetComponentInParent<Canvas>(true); }

UIBox UIRect::ParentBox() const {
    // Nearest rectangle above: a canvas ends the climb, a parent UIRect lays this one out.
    for (SceneObject* p = sceneObject().parent(); p; p = p->parent()) {
        // Checked before UIRect, because a canvas object's own anchors do not count.
        if (Canvas* c = p->GetComponent<Canvas>()) return c->box();
        if (UIRect* r = p->GetComponent<UIRect>()) return r->Box();
    }
    return Canvas::DefaultBox();
}

UIBox UIRect::Box() const {
    if (Canvas* own = sceneObject().GetComponent<Canvas>()) return own->box();
    UIBox parent = ParentBox();
    Vec2 ps = parent.size();
    Vec2 aMin{parent.min.x + ps.x * anchorMin.x, parent.min.y + ps.y * anchorMin.y};
    Vec2 aMax{parent.min.x + ps.x * anchorMax.x, parent.min.y + ps.y * anchorMax.y};
    Vec2 region = aMax - aMin;
    Vec2 size = region + sizeDelta;
    // In an 800 by 450 parent the default fields put the pivot at (400, 225) with size 100, giving
    // a box from (350, 175) to (450, 275).
    Vec2 pivotAt{aMin.x + region.x * pivot.x + anchoredPosition.x, aMin.y + region.y * pivot.y + anchoredPosition.y};
    UIBox b;
    b.min = {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y};
    b.max = b.min + size;
    return b;
}

ScreenRect UIRect::ScreenBox() const {
    Canvas* c = canvas();
    // Without a canvas this pairs with the default box that ParentBox falls back to.
    return c ? c->ToScreen(Box()) : Canvas::ToScreenDefault(Box());
}

void UIRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace engine
