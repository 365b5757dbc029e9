#pragma once
// Canvas: the root of a screen-space UI. It is `referenceHeight` canvas units high (450 by default) at any
// screen size; its width follows the screen's aspect (width = screen width / screen height x 450), so a
// layout written for 800 x 450 keeps its height and gains width on wider screens. Its UI elements are drawn
// above the world, canvases in ascending sortingOrder, the elements of each in hierarchy order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct ScreenRect;

class Canvas : public Component {
public:
    static constexpr float kReferenceHeight = 450;

    float referenceHeight = kReferenceHeight;  ///< canvas units from the bottom to the top of the screen
    int sortingOrder = 0;                      ///< higher draws later (in front) and is hit first

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// Size of the canvas in canvas units.
    Vec2 size() const;
    UIBox box() const { return {{0, 0}, size()}; }

    /// Screen pixels (y down) to canvas units (y up) and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    ScreenRect ToScreen(const UIBox& b) const;

    /// The canvas used for rectangles that have none: the screen at the reference height.
    static UIBox DefaultBox();
    static ScreenRect ToScreenDefault(const UIBox& b);

    void OnEnable() override;
    void OnDisable() override;

    REFLECT_TYPE(Canvas)
};

}  // namespace engine
