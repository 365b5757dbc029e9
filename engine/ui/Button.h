#pragma once
// Button: a Selectable that is pressed by a click (a pointer down and up on it) or by UIConfirm while it is
// selected. A press raises `clicked` for code and then `onClick` for what the scene wired; a button that
// is not interactable (its flag or a canvas group above) ignores both.
#include "engine/core/Event.h"
#include "engine/data/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    EventList onClick;  ///< wired in the scene
    Event<> clicked;    ///< for code
    /// Every press of every button, before its own listeners (menu sounds).
    static inline Event<> anyPressed;

    /// Presses the button as a click would; nothing when it is not interactable. Its listeners run at once,
    /// so from a physics callback they run there too.
    void Press();

    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override { Press(); }

    REFLECT_TYPE(Button)
};

}  // namespace engine
