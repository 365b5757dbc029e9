#pragma once
// Lets a sliding finger press and release a touch button: a finger that slides onto the button presses it
// (with the pressed tint) and one that slides off releases it. The finger that pressed the button directly
// is left to the stock button, which keeps it pressed until that finger lifts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class OnScreenButton;
}
class ButtonCustomColorChanger;

class OnScreenButtonEx : public engine::Behaviour,
                         public engine::PointerDownHandler,
                         public engine::PointerUpHandler,
                         public engine::PointerEnterHandler,
                         public engine::PointerExitHandler {
public:
    engine::Ref<engine::OnScreenButton> onScreenButton;              ///< on the same object; taken at wake when not set
    engine::Ref<ButtonCustomColorChanger> buttonCustomColorChanger;  ///< likewise
    int lastClickId = 0;  ///< the pointer that pressed this button directly; -1 after a release

    void Awake() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerEnter(const engine::PointerEvent& e) override;
    void OnPointerExit(const engine::PointerEvent& e) override;

    REFLECT_TYPE(OnScreenButtonEx)
};
