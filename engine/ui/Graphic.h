#pragma once
// Graphic: a UI element that draws (Image, Text). It needs a UIRect on its object for where to draw, and is
// what pointers hit: the event system hit-tests the graphics that are raycast targets, the topmost first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

class Canvas;
class DrawContext;
class UIRect;
struct UIBox;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  ///< pointers can hit it
    float raycastPadding = 0;   ///< canvas units added to every side of the hit area (a touch area larger than the art)

    /// The colour buttons and sliders lay over `color` for their pressed/selected/disabled look (white: none).
    Color tint = Color::White();

    /// The rectangle it draws in; nullptr (logged once) when its object has no UIRect.
    UIRect* rect() const;
    /// Whether a point in canvas units lies on its hit area.
    bool HitTest(Vec2 canvasPoint) const;
    /// `color` times `tint`, with the alpha of the groups above multiplied in.
    Color DrawColor(float groupAlpha) const;

    /// Draws it. Called by the UI system during the render system's draw only.
    virtual void DrawUI(DrawContext& ctx, const Canvas& canvas, float groupAlpha) = 0;

private:
    mutable bool warned_ = false;
    REFLECT_TYPE(Graphic)
};

}  // namespace engine
