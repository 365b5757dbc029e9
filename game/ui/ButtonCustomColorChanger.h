#pragma once
// Tints a touch button's image while it is pressed: pressedColor on a pointer press, normalColor on release
// and whenever it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class Image;
}

class ButtonCustomColorChanger : public engine::Behaviour,
                                 public engine::PointerDownHandler,
                                 public engine::PointerUpHandler {
public:
    engine::Ref<engine::Image> image;  ///< the image of its own object, taken at wake
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color normalColor{1, 1, 1, 1};

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

private:
    void Tint(engine::Color c);
    REFLECT_TYPE(ButtonCustomColorChanger)
};
