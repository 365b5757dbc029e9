#pragma once
// UIRect: where a UI element sits, in canvas units (the canvas is 450 units high; x to the right, y up from
// the canvas's bottom-left). The rectangle comes from the parent's rectangle (the nearest parent with a
// UIRect, or the canvas): the anchors pick a region of the parent (0..1 of its size), sizeDelta adds to that
// region's size, and anchoredPosition moves the pivot away from the anchors' point at the pivot. The
// object's Transform takes no part in UI layout. Reading a rectangle is safe anywhere, also in physics
// callbacks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

class Canvas;
struct ScreenRect;

/// A rectangle in canvas units, y up.
struct UIBox {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// Inside, with `pad` canvas units added on every side (negative shrinks).
    bool Contains(Vec2 p, float pad = 0) const {
        return p.x >= min.x - pad && p.x <= max.x + pad && p.y >= min.y - pad && p.y <= max.y + pad;
    }
};

class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       ///< 0..1 of this rectangle
    Vec2 anchoredPosition{0, 0};  ///< canvas units from the anchors' point to the pivot
    Vec2 sizeDelta{100, 100};     ///< canvas units added to the anchored region's size

    /// This rectangle in canvas units. An object that carries the Canvas spans the whole canvas.
    UIBox Box() const;
    /// The rectangle in screen pixels (y down), through the canvas's scale.
    ScreenRect ScreenBox() const;
    Vec2 size() const { return Box().size(); }
    /// The canvas this element belongs to (its own or the nearest parent's); nullptr when none.
    Canvas* canvas() const;
    /// The rectangle this one is laid out in (the parent's or the canvas's), canvas units.
    UIBox ParentBox() const;

    /// Anchors and offsets that make this rectangle fill its parent.
    void Stretch();

    REFLECT_TYPE(UIRect)
};

}  // namespace engine
