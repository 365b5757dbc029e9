#pragma once
// Selectable: the base of UI controls a player works (Button, Slider, Scrollbar). It can be the event
// system's current selection, which Move steps to the nearest neighbour in the direction pressed (or to an
// explicit neighbour) and UIConfirm submits. Its look follows its state by tinting `targetGraphic`:
// disabled, pressed (a pointer is down on it and over it), selected, or normal.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Graphic;
class SceneObject;
class UIRect;

class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< tinted by state; the Graphic on the same object when not set
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Explicit neighbours for Move; an empty one falls back to the nearest control in that direction.
    Ref<SceneObject> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    /// Its own flag, every canvas group above it, and active and enabled.
    bool IsInteractable() const;
    bool IsSelected() const;
    bool IsPressed() const { return pointersDown_ > 0 && pointersInside_ > 0; }
    /// The control Move in `direction` (a unit axis, y up) would select from here; nullptr when none.
    Selectable* FindSelectable(Vec2 direction) const;

    /// Move while selected: steps the selection. Sliders and scroll bars turn their own axis into a value.
    virtual void OnMove(Vec2 direction);
    /// UIConfirm while selected.
    virtual void OnSubmit() {}
    virtual void OnSelect() { UpdateTint(); }
    virtual void OnDeselect() { UpdateTint(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    /// Applies the state's colour to the target graphic.
    void UpdateTint();
    /// A pointer position as a point in canvas units of this control's canvas.
    bool PointerToCanvas(const PointerEvent& e, Vec2& out) const;

private:
    int pointersDown_ = 0;
    int pointersInside_ = 0;
    REFLECT_TYPE(Selectable)
};

}  // namespace engine
