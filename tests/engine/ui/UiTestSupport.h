#pragma once
// Helpers for UI tests: a fixture with a chosen screen size, screen points of UI elements, and a probe that
// records every pointer event it hears.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UIRect.h"
#include "support/EngineFixture.h"

namespace gctest {

/// Records "NAME kind id" for every pointer event on its object into a list shared by all probes.
class PointerProbe : public engine::Behaviour,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerEnterHandler,
                     public engine::PointerExitHandler,
                     public engine::PointerClickHandler,
                     public engine::DragHandler {
public:
    static inline std::vector<std::string> events;
    void OnPointerDown(const engine::PointerEvent& e) override { Record("down", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Record("up", e); }
    void OnPointerEnter(const engine::PointerEvent& e) override { Record("enter", e); }
    void OnPointerExit(const engine::PointerEvent& e) override { Record("exit", e); }
    void OnPointerClick(const engine::PointerEvent& e) override { Record("click", e); }
    void OnDrag(const engine::PointerEvent& e) override { Record("drag", e); }

private:
    void Record(const char* kind, const engine::PointerEvent& e) {
        events.push_back(sceneObject().name + " " + kind + " " + std::to_string(e.pointerId));
    }
    REFLECT_TYPE(PointerProbe)
};

class UiFixture : public EngineFixture {
protected:
    UiFixture(int width = 1280, int height = 720) {
        options.screenWidth = width;
        options.screenHeight = height;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        PointerProbe::events.clear();
    }
    engine::EventSystem& es() { return *rt().GetSystem<engine::EventSystem>(); }
    engine::InputSystem& input() { return *rt().GetSystem<engine::InputSystem>(); }
    /// Screen pixels of a point of an element's rectangle (0..1 of it, y up; the centre by default).
    engine::Vec2 At(std::string_view path, engine::Vec2 where = {0.5f, 0.5f}) {
        engine::ScreenRect r = Get<engine::UIRect>(path)->ScreenBox();
        return {r.x + r.w * where.x, r.y + r.h * (1 - where.y)};
    }
};

}  // namespace gctest
