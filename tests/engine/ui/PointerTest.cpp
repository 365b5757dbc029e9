// Pointer routing: each finger enters, presses, drags, leaves and clicks on its own; hits go to the topmost
// graphic that takes them; the mouse is one more pointer and SDL's touch-made mouse events are ignored;
// input-script touch lines arrive like fingers. On-screen buttons and the fixed stick feed the input layer.
#include <SDL.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/platform/SdlEvents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"

namespace gctest {

REGISTER_COMPONENT(PointerProbe)
void PointerProbe::Reflect(engine::TypeBuilder<PointerProbe>&) {}

namespace {

using engine::Vec2;
using Events = std::vector<std::string>;

// Two probes side by side, a third on top of A's right half, a frame that only passes pointers to its child.
constexpr const char* kProbes = R"(
objects:
  - name: HUD
    components: [Canvas: {}]
    children:
      - name: A
        components: [{UIRect: {anchoredPosition: [-100, 0], sizeDelta: [100, 100]}}, Image, PointerProbe]
      - name: B
        components: [{UIRect: {anchoredPosition: [100, 0], sizeDelta: [100, 100]}}, Image, PointerProbe]
      - name: Frame
        components: [{UIRect: {anchoredPosition: [0, 150], sizeDelta: [200, 100]}}, PointerProbe]
        children:
          - name: Art
            components: [{UIRect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, {Image: {color: "#ff0000"}}]
)";

class PointerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        LoadSceneText(kProbes);
    }
    Events Take() {
        Events e;
        e.swap(PointerProbe::events);
        return e;
    }
};

TEST_F(PointerTest, EachFingerEntersPressesDragsAndLeavesOnItsOwn) {
    es().PointerDown(3, At("HUD/A"));
    EXPECT_EQ(Take(), (Events{"A enter 3", "A down 3"}));
    es().PointerDown(4, At("HUD/B"));
    EXPECT_EQ(Take(), (Events{"B enter 4", "B down 4"}));

    // Finger 3 slides over to B: it leaves A, enters B, and keeps dragging what it pressed.
    es().PointerMove(3, At("HUD/B", {0.2f, 0.5f}));
    EXPECT_EQ(Take(), (Events{"A exit 3", "B enter 3", "A drag 3"}));
    EXPECT_EQ(es().HoveredBy(3), Find("HUD/B"));
    EXPECT_EQ(es().HoveredBy(4), Find("HUD/B"));

    // Lifted over B: A hears the release but no click; B hears finger 3 leave, finger 4 stays.
    es().PointerUp(3, At("HUD/B"));
    EXPECT_EQ(Take(), (Events{"A up 3", "B exit 3"}));
    EXPECT_TRUE(es().IsPointerDown(4));
    EXPECT_FALSE(es().IsPointerDown(3));

    es().PointerUp(4, At("HUD/B"));
    EXPECT_EQ(Take(), (Events{"B up 4", "B click 4", "B exit 4"}));
    EXPECT_EQ(es().pointerCount(), 0);
}

TEST_F(PointerTest, HitsGoToTheTopmostGraphicThatTakesThem) {
    // The frame has no graphic of its own: its child's art is hit and the event climbs to the frame.
    es().PointerDown(1, At("HUD/Frame"));
    EXPECT_EQ(Take(), (Events{"Frame enter 1", "Frame down 1"}));
    es().PointerUp(1, At("HUD/Frame"));
    Take();

    // Art that is no raycast target lets the pointer through; padding makes the hit area larger.
    Get<engine::Image>("HUD/Frame/Art")->raycastTarget = false;
    EXPECT_EQ(es().ObjectAt(At("HUD/Frame")), nullptr);
    Vec2 outsideA = At("HUD/A", {1.1f, 0.5f});
    EXPECT_EQ(es().ObjectAt(outsideA), nullptr);
    Get<engine::Image>("HUD/A")->raycastPadding = 15;
    EXPECT_EQ(es().ObjectAt(outsideA), Find("HUD/A"));

    // B moved over A: B is later in the hierarchy, so it is on top; a group that lets pointers through
    // hands the hit to A below.
    Get<engine::UIRect>("HUD/B")->anchoredPosition = {-100, 0};
    EXPECT_EQ(es().ObjectAt(At("HUD/A")), Find("HUD/B"));
    Find("HUD/B")->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(es().ObjectAt(At("HUD/A")), Find("HUD/A"));

    // Inactive objects are not hit.
    Find("HUD/A")->SetActive(false);
    EXPECT_EQ(es().ObjectAt(At("HUD/A")), nullptr);
}

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST_F(PointerTest, TheMouseIsAPointerButTouchMadeMouseEventsAreIgnored) {
    Vec2 a = At("HUD/A");
    int x = static_cast<int>(a.x), y = static_cast<int>(a.y);
    // What SDL makes up from a finger: nothing.
    engine::SdlEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, x, y));
    engine::SdlEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, x, y));
    Frames(1);
    EXPECT_TRUE(Take().empty());

    // A real mouse: one pointer from press to release, and no touch mode.
    std::string m = std::to_string(engine::EventSystem::kMousePointerId);
    engine::SdlEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONDOWN, 0, x, y));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"A enter " + m, "A down " + m}));
    engine::SdlEvents::Dispatch(MouseButton(SDL_MOUSEBUTTONUP, 0, x, y));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"A up " + m, "A click " + m, "A exit " + m}));
    EXPECT_FALSE(es().touchMode());
}

TEST_F(PointerTest, InputScriptTouchLinesArriveAsFingers) {
    Vec2 a = At("HUD/A"), b = At("HUD/B");
    char script[256];
    std::snprintf(script, sizeof script, "2 touch 7 down %g %g\n3 touch 7 move %g %g\n4 touch 7 up %g %g\n", a.x, a.y,
                  b.x, b.y, b.x, b.y);
    input().SetScript(engine::InputScript::Parse(script, "touch.txt"));
    EXPECT_FALSE(es().touchMode());
    Frames(2);
    EXPECT_EQ(Take(), (Events{"A enter 7", "A down 7"}));
    EXPECT_TRUE(es().touchMode()) << "a finger touch turns touch mode on";
    Frames(2);
    EXPECT_EQ(Take(), (Events{"A exit 7", "B enter 7", "A drag 7", "A up 7", "B exit 7"}));
}

SDL_Event PadEvent(Uint32 type, int axisValue = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) e.caxis.value = static_cast<Sint16>(axisValue);
    else e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    return e;
}

TEST_F(PointerTest, TheLastDeviceUsedDecidesWhetherTheTouchLayerShows) {
    using engine::InputDevice;
    Vec2 a = At("HUD/A");
    struct Step {
        const char* what;
        std::function<void()> act;
        InputDevice device;
        bool touchMode;
    };
    Step steps[] = {
        {"finger",
         [&] {
             es().PointerDown(3, a);
             es().PointerUp(3, a);
         },
         InputDevice::Touch, true},
        {"key",
         [&] {
             input().InjectKey("D", true);
             Frames(1);
             input().InjectKey("D", false);
         },
         InputDevice::Keyboard, false},
        {"finger again",
         [&] {
             es().PointerDown(3, a);
             es().PointerUp(3, a);
         },
         InputDevice::Touch, true},
        {"stick drift", [&] { engine::SdlEvents::Dispatch(PadEvent(SDL_CONTROLLERAXISMOTION, 3000)); },
         InputDevice::Touch, true},
        {"pad button", [&] { engine::SdlEvents::Dispatch(PadEvent(SDL_CONTROLLERBUTTONDOWN)); }, InputDevice::Gamepad,
         false},
        {"finger after the pad",
         [&] {
             es().PointerDown(3, a);
             es().PointerUp(3, a);
         },
         InputDevice::Touch, true},
        {"stick pushed", [&] { engine::SdlEvents::Dispatch(PadEvent(SDL_CONTROLLERAXISMOTION, -30000)); },
         InputDevice::Gamepad, false},
    };
    for (Step& s : steps) {
        s.act();
        Frames(1);
        EXPECT_EQ(input().lastDevice(), s.device) << s.what;
        EXPECT_EQ(es().touchMode(), s.touchMode) << s.what;
    }
}

// ---------------------------------------------------------------- on-screen controls

constexpr const char* kControls = R"(
objects:
  - name: Touch
    components: [Canvas: {}]
    children:
      - name: Jump
        components:
          - UIRect: {anchoredPosition: [200, 0], sizeDelta: [80, 80]}
          - Image
          - OnScreenButton: {m_ControlPath: <Touch>/jump}
      - name: Stick
        components:
          - UIRect: {anchoredPosition: [-200, 0], sizeDelta: [100, 100]}
          - Image
          - FixedJoystick: {deadZone: 0.2, handleRange: 0.5, handle: {ref: Touch/Stick/Knob}, m_ControlPath: <Touch>/stick}
        children:
          - name: Knob
            components: [{UIRect: {sizeDelta: [40, 40]}}, {Image: {raycastTarget: false}}]
)";

class OnScreenControlTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        LoadSceneText(kControls);
    }
};

TEST_F(OnScreenControlTest, ButtonHoldsItsActionWhileAnyFingerPressesIt) {
    es().PointerDown(0, At("Touch/Jump"));
    EXPECT_TRUE(input().IsPressed("Jump"));
    es().PointerDown(1, At("Touch/Jump"));
    es().PointerUp(0, At("Touch/Jump"));
    EXPECT_TRUE(input().IsPressed("Jump")) << "the second finger still holds it";
    es().PointerUp(1, At("Touch/Jump"));
    EXPECT_FALSE(input().IsPressed("Jump"));

    // Hidden while held, it lets go of its action.
    es().PointerDown(2, At("Touch/Jump"));
    EXPECT_TRUE(input().IsPressed("Jump"));
    Find("Touch/Jump")->SetActive(false);
    EXPECT_FALSE(input().IsPressed("Jump"));
    EXPECT_FALSE(Get<engine::OnScreenButton>("Touch/Jump")->isPressed());
}

TEST_F(OnScreenControlTest, StickFollowsItsFingerWithinLengthOneAndADeadZone) {
    auto* stick = Get<engine::FixedJoystick>("Touch/Stick");
    auto* knob = Get<engine::UIRect>("Touch/Stick/Knob");
    struct Case {
        Vec2 at;
        Vec2 direction;
    };  // `at`: 0..1 of the stick's rectangle
    for (const Case& c : {Case{{0.75f, 0.5f}, {0.5f, 0}}, Case{{0.5f, 0.05f}, {0, -0.9f}},
                          Case{{1.5f, 1.5f}, {0.70710678f, 0.70710678f}}, Case{{0.55f, 0.5f}, {0, 0}},
                          // Per axis: a drag nearly straight down keeps no sliver of x.
                          Case{{0.55f, 0.05f}, {0, -0.9f}}}) {
        es().PointerDown(5, At("Touch/Stick", {0.5f, 0.5f}));
        es().PointerMove(5, At("Touch/Stick", c.at));
        Vec2 d = stick->Direction();
        EXPECT_NEAR(d.x, c.direction.x, 1e-4) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(d.y, c.direction.y, 1e-4) << c.at.x << "," << c.at.y;
        EXPECT_LE(d.Length(), 1.0001f);
        // The knob travels handleRange (0.5) of the 50-unit radius per unit of direction.
        EXPECT_NEAR(knob->anchoredPosition.x, d.x * 25, 1e-3);
        Vec2 control = input().ReadControl("<Touch>/stick");
        EXPECT_NEAR(control.x, d.x, 1e-5);
        EXPECT_NEAR(control.y, d.y, 1e-5);
        es().PointerUp(5, At("Touch/Stick", c.at));
        EXPECT_EQ(stick->Direction(), Vec2{});
        EXPECT_EQ(knob->anchoredPosition, Vec2{});
    }

    // A second finger on the stick does not take it over, and lifting it does not centre the stick.
    es().PointerDown(1, At("Touch/Stick", {1, 0.5f}));
    es().PointerDown(2, At("Touch/Stick", {0, 0.5f}));
    es().PointerMove(2, At("Touch/Stick", {0.5f, 0}));
    EXPECT_NEAR(stick->Direction().x, 1, 1e-4);
    es().PointerUp(2, At("Touch/Stick", {0.5f, 0}));
    EXPECT_NEAR(stick->Direction().x, 1, 1e-4);
    EXPECT_NEAR(input().ReadValue("Move").x, 1, 1e-4) << "the stick steers the Move action";
}

}  // namespace
}  // namespace gctest
