/*
 * Converts between canvas units and screen pixels, and registers the canvas with the UISystem
 * while enabled. The scale is worked out from the current screen height on each call, so a resize
 * needs no update step.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Screen.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_COMPONENT(Canvas)

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceHeight", &Canvas::referenceHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
float ScaleFor(float referenceHeight) {
    // A zero, negative or tiny height falls back to 450, which avoids dividing by zero.
    float h = referenceHeight > 1e-3f ? referenceHeight : Canvas::kReferenceHeight;
    return static_cast<float>(Screen::height()) / h;
}
ScreenRect ToScreenWith(const UIBox& b, float scale) {
    float screenH = static_cast<float>(Screen::height());
    // Flips y, so the box's top edge gives the rectangle's y. With a 900-pixel-high screen and
    // scale 2, a box from (10, 20) to (110, 70) becomes x 20, y 760, width 200, height 100.
    return {b.min.x * scale, screenH - b.max.y * scale, (b.max.x - b.min.x) * scale, (b.max.y - b.min.y) * scale};
}
}  // namespace

float Canvas::scaleFactor() const { return ScaleFor(referenceHeight); }

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float s = scaleFactor();
    return {screen.x / s, (static_cast<float>(Screen::height()) - screen.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    float s = scaleFactor();
    return {canvas.x * s, static_cast<float>(Screen::height()) - canvas.y * s};
}

ScreenRect Canvas::ToScreen(const UIBox& b) const { return ToScreenWith(b, scaleFactor()); }

UIBox Canvas::DefaultBox() {
    float s = ScaleFor(kReferenceHeight);
    return {{0, 0}, {static_cast<float>(Screen::width()) / s, kReferenceHeight}};
}

ScreenRect Canvas::ToScreenDefault(const UIBox& b) { return ToScreenWith(b, ScaleFor(kReferenceHeight)); }

void Canvas::OnEnable() {
    if (UISystem* ui = GetSystem<UISystem>()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = GetSystem<UISystem>()) ui->RemoveCanvas(this);
}

}  // namespace engine
