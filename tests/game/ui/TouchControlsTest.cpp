// The touch layer as the levels carry it (assets/templates/ui/TouchControls.yaml): sliding fingers press
// and release buttons, the controller hides, dims and swaps parts of it, the held stick reaches the hero every
// frame, and the layer shows only in touch mode.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlEvents.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerController.h"
#include "game/ui/ButtonCustomColorChanger.h"
#include "game/ui/OnScreenButtonEx.h"
#include "game/ui/OnScreenCustomStick.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/TouchUIController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using engine::Color;
using engine::Vec2;

// The hero is built from bare parts instead of its template. There is no floor in this scene, so
// gravity is off to keep it from falling.
constexpr const char* kLevel = R"(
objects:
  - name: Hero
    tag: Player
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [1, 1]}}, PlayerController]
  - template: ui/TouchControls
)";

constexpr const char* kControls = "TouchControls/Layer/Controls/";
// Builds the path of a control by its short name. Continue sits beside Controls and not under it,
// so tests spell out its path.
std::string Control(const char* name) { return std::string(kControls) + name; }

class TouchControlsTest : public EngineFixture {
protected:
    // The options are set in the constructor because gtest calls SetUp after it, and SetUp is
    // where the scene gets loaded. The parameter lets a derived fixture run the same scene without
    // touch mode.
    explicit TouchControlsTest(bool touch = true) {
        options.touch = touch;
        options.screenWidth = 1280;
        options.screenHeight = 720;
    }
    // The base set-up has to come first, since loading needs the running engine. The one frame
    // lets the behaviours start before a test sends its first finger.
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneText(kLevel);
        Frames(1);
    }
    engine::EventSystem& es() { return *rt().GetSystem<engine::EventSystem>(); }
    engine::InputSystem& input() { return *rt().GetSystem<engine::InputSystem>(); }
    // Looked up on each call, so it follows the current scene; a reference kept across a scene
    // load would dangle.
    TouchUIController& touchUI() { return *Get<TouchUIController>("TouchControls"); }
    /// Screen pixels of a point of an object's rectangle (0..1 of it, y up).
    Vec2 At(const std::string& path, Vec2 where = {0.5f, 0.5f}) {
        // Screen y grows downwards while where.y grows upwards, hence the 1 - y: {0.5, 0} is the
        // middle of the bottom edge, at r.y + r.h. Values beyond 0..1 are allowed and give points
        // outside the rectangle.
        engine::ScreenRect r = Get<engine::UIRect>(path)->ScreenBox();
        return {r.x + r.w * where.x, r.y + r.h * (1 - where.y)};
    }
    Vec2 Nowhere() { return {640, 200}; }  // the top middle of the screen: no control there
    // Reads the button component itself, while input().IsPressed reads the action the button
    // feeds. Checking both tells a button that was not pressed from one that did not reach its
    // action.
    bool Pressed(const char* name) { return Get<engine::OnScreenButton>(Control(name))->isPressed(); }
    Color Tint(const char* name) { return Get<engine::Image>(Control(name))->color; }
    // Both colours come from Jump's changer but are compared with the tints of Zero and One as
    // well, so the template must give these buttons the same pair.
    Color pressedColor() { return Get<ButtonCustomColorChanger>(Control("Jump"))->pressedColor; }
    Color normalColor() { return Get<ButtonCustomColorChanger>(Control("Jump"))->normalColor; }
};

TEST_F(TouchControlsTest, ASecondFingerSlidingOnPressesWhileTheFirstKeepsItsButton) {
    // The sliding tests rely on this point hitting nothing. If a control were moved here, the
    // finger would start with a direct press and take another path.
    ASSERT_EQ(es().ObjectAt(Nowhere()), nullptr);
    es().PointerDown(0, At(Control("Jump")));
    EXPECT_TRUE(input().IsPressed("Jump"));
    EXPECT_EQ(Tint("Jump"), pressedColor());

    // Finger 1 lands beside the buttons and slides onto Zero.
    es().PointerDown(1, Nowhere());
    // This finger never went down on Zero, so the press comes from its entering the button. A
    // press gained this way also ends on leaving, as the move back shows.
    es().PointerMove(1, At(Control("Zero")));
    EXPECT_TRUE(Pressed("Zero"));
    EXPECT_TRUE(input().IsPressed("Attack_Zero"));
    EXPECT_EQ(Tint("Zero"), pressedColor());
    EXPECT_TRUE(input().IsPressed("Jump")) << "the first finger keeps its button";

    // Sliding off releases Zero; lifting the first finger releases Jump.
    es().PointerMove(1, Nowhere());
    EXPECT_FALSE(input().IsPressed("Attack_Zero"));
    EXPECT_EQ(Tint("Zero"), normalColor());
    EXPECT_TRUE(input().IsPressed("Jump"));
    es().PointerUp(0, At(Control("Jump")));
    EXPECT_FALSE(input().IsPressed("Jump"));
    EXPECT_EQ(Tint("Jump"), normalColor());
    // Lifting a finger that pressed directly sets the id to -1, which matches no finger. Before
    // any press it is 0, which matters to pointer 0 in a later test.
    EXPECT_EQ(Get<OnScreenButtonEx>(Control("Jump"))->lastClickId, -1);
}

TEST_F(TouchControlsTest, AFingerSlidingFromJumpToOneHoldsBothUntilItLifts) {
    es().PointerDown(2, At(Control("Jump")));
    // Jump was pressed directly, so moving away does not release it, whereas One is pressed by the
    // slide. A single lift must then end both, although the finger is over One at that time.
    es().PointerMove(2, At(Control("One")));
    EXPECT_TRUE(input().IsPressed("Attack_One"));
    EXPECT_TRUE(input().IsPressed("Jump")) << "the finger that pressed Jump directly is left to the stock button";
    EXPECT_EQ(Tint("One"), pressedColor());
    es().PointerUp(2, At(Control("One")));
    EXPECT_FALSE(input().IsPressed("Attack_One"));
    EXPECT_FALSE(input().IsPressed("Jump"));
    EXPECT_EQ(Tint("One"), normalColor());
}

TEST_F(TouchControlsTest, PointerZeroIsNotForwardedBeforeAnyDirectPress) {
    // The starting value equals the id of pointer 0, so that finger is taken for one that pressed
    // the button directly and its slide is not passed on. Finger 4 differs from 0, and its slide
    // presses the button.
    EXPECT_EQ(Get<OnScreenButtonEx>(Control("Zero"))->lastClickId, 0);
    es().PointerDown(0, Nowhere());
    es().PointerMove(0, At(Control("Zero")));
    EXPECT_FALSE(Pressed("Zero"));
    EXPECT_FALSE(input().IsPressed("Attack_Zero"));
    EXPECT_EQ(Tint("Zero"), normalColor());
    es().PointerUp(0, At(Control("Zero")));

    // Any other finger is forwarded.
    es().PointerDown(4, Nowhere());
    es().PointerMove(4, At(Control("Zero")));
    EXPECT_TRUE(input().IsPressed("Attack_Zero"));
}

TEST_F(TouchControlsTest, SetTouchUIParentHidesAndRestoresTheControls) {
    ASSERT_EQ(TouchUIController::instance(), &touchUI());
    touchUI().SetTouchUIParent(false);
    // The state is read at Jump but set by a group above it, so this checks that hiding reaches
    // the controls. The object itself is not switched off; it turns invisible and stops taking
    // fingers.
    engine::GroupState hidden = engine::CanvasGroup::StateOf(*Find(Control("Jump")));
    EXPECT_EQ(hidden.alpha, 0.f);
    EXPECT_FALSE(hidden.interactable);
    es().PointerDown(0, At(Control("Jump")));
    EXPECT_FALSE(input().IsPressed("Jump")) << "a hidden layer does not respond";
    EXPECT_EQ(es().ObjectAt(At(Control("Jump"))), nullptr);
    // The finger is lifted even though it pressed nothing, so that its next PointerDown is a new
    // press.
    es().PointerUp(0, At(Control("Jump")));

    touchUI().SetTouchUIParent(true);
    // Showing the controls brings back the opacity from the settings, not a fixed 1.
    EXPECT_EQ(engine::CanvasGroup::StateOf(*Find(Control("Jump"))).alpha, GameSettings::instance().touchOpacity);
    es().PointerDown(0, At(Control("Jump")));
    EXPECT_TRUE(input().IsPressed("Jump"));
}

TEST_F(TouchControlsTest, PauseSwapsTheContinueButtonAndTheControls) {
    auto* cont = Find("TouchControls/Layer/Continue");
    EXPECT_FALSE(cont->activeInHierarchy()) << "hidden until paused";
    int clicks = 0;
    // The button can be found and subscribed to while its object is still inactive. The lambda
    // holds clicks by reference, which is fine as long as the scene's button is not clicked after
    // this test returns.
    Get<engine::Button>("TouchControls/Layer/Continue")->clicked.Subscribe([&] { ++clicks; });

    touchUI().SetTouchUIParentWithPauseUI(true);
    EXPECT_TRUE(cont->activeInHierarchy());
    EXPECT_EQ(engine::CanvasGroup::StateOf(*Find(Control("Jump"))).alpha, 0.f);
    es().PointerDown(0, At("TouchControls/Layer/Continue"));
    es().PointerUp(0, At("TouchControls/Layer/Continue"));
    EXPECT_EQ(clicks, 1);
    // Pausing must block the controls as well as fade them, so a finger on the invisible One has
    // to do nothing. Finger 1 is lifted before it is used again after the pause.
    es().PointerDown(1, At(Control("One")));
    EXPECT_FALSE(input().IsPressed("Attack_One"));
    es().PointerUp(1, At(Control("One")));

    touchUI().SetTouchUIParentWithPauseUI(false);
    EXPECT_FALSE(cont->activeInHierarchy());
    es().PointerDown(1, At(Control("One")));
    EXPECT_TRUE(input().IsPressed("Attack_One"));
}

TEST_F(TouchControlsTest, InteractionButtonStartsHiddenAndTheInstanceEndsWithItsScene) {
    EXPECT_FALSE(Find(Control("Interact"))->activeInHierarchy());
    EXPECT_FALSE(touchUI().isInteractionButtonOn);
    touchUI().SetInteractionButton(true);
    EXPECT_TRUE(Find(Control("Interact"))->activeInHierarchy());
    es().PointerDown(0, At(Control("Interact")));
    EXPECT_TRUE(input().IsPressed("Interact"));
    // The finger is still down when the button goes away. Its action has to end now, as the later
    // lift finds no visible button to release.
    touchUI().SetInteractionButton(false);
    EXPECT_FALSE(input().IsPressed("Interact")) << "hidden while held, it lets go";
    es().PointerUp(0, At(Control("Interact")));

    // The new scene holds no TouchControls, so the static instance must be cleared by the old
    // controller's end. The touchUI helper must not be used after this.
    LoadSceneText("objects: []\n", "Empty");
    EXPECT_EQ(TouchUIController::instance(), nullptr) << "no dangling controller after its scene went";
}

TEST_F(TouchControlsTest, AnIdleStickSendsNothingSoTheKeyboardStillSteers) {
    auto* hero = Get<Player::PlayerController>("Hero");
    auto* stick = Get<OnScreenCustomStick>(Control("Stick"));
    ASSERT_EQ(stick->playerController.get(), hero);
    for (int frame = 0; frame < 3; ++frame) {
        // The direction is written before the frame and read after it. An idle stick that sent its
        // zero each frame would overwrite it in between.
        hero->OnMove(Vec2{1, 0});  // what a key would have said
        Frames(1);
        EXPECT_EQ(hero->DesiredDirection(), (Vec2{1, 0})) << "frame " << frame;
    }
    // Held to the right, it steers the hero and the Move action.
    es().PointerDown(0, At(Control("Stick"), {0.5f, 0.5f}));
    // The right edge is the stick's full throw, so the centre to {1, 0.5} reads as x = 1.
    es().PointerMove(0, At(Control("Stick"), {1.f, 0.5f}));
    // The opposite direction is written first, so the result can be right only if the held stick
    // sends its own value during the frame.
    hero->OnMove(Vec2{-1, 0});
    Frames(1);
    EXPECT_EQ(hero->DesiredDirection(), (Vec2{1, 0})) << "a held stick speaks every frame";
    EXPECT_NEAR(input().ReadValue("Move").x, 1, 1e-4);
    // Let go, it says zero once and then nothing.
    es().PointerUp(0, At(Control("Stick"), {1.f, 0.5f}));
    // The hero was last steered to the right, so a stick that merely fell silent on release would
    // leave it running. It has to send one zero.
    Frames(1);
    EXPECT_EQ(hero->DesiredDirection(), Vec2{});
    EXPECT_EQ(stick->lastInput, Vec2{});
    hero->OnMove(Vec2{0, -1});
    // Two frames leave room for a second zero to show up; the downward direction survives only if
    // none is sent.
    Frames(2);
    EXPECT_EQ(hero->DesiredDirection(), (Vec2{0, -1}));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(TouchControlsTest, ButtonsCatchThumbsJustOutsideTheirArt) {
    // A tenth of the width is 8.8 units, so the button is 88 wide. The point at 1.3 lies 26.4
    // units out and must miss, which bounds the extra margin from both sides.
    Vec2 justOutside = At(Control("Jump"), {1.1f, 0.5f});  // 8.8 units right of the drawing
    EXPECT_EQ(es().ObjectAt(justOutside), Find(Control("Jump")));
    EXPECT_EQ(es().ObjectAt(At(Control("Jump"), {1.3f, 0.5f})), nullptr);
    es().PointerDown(0, justOutside);
    EXPECT_TRUE(input().IsPressed("Jump"));
}

class DesktopTouchControlsTest : public TouchControlsTest {
protected:
    // The flag must reach the base constructor, because the scene is already loaded by the time a
    // test body runs.
    DesktopTouchControlsTest() : TouchControlsTest(false) {}
};

TEST_F(DesktopTouchControlsTest, LayerShowsFromTheFirstFingerAndHidesForAController) {
    EXPECT_FALSE(Find("TouchControls/Layer")->activeInHierarchy()) << "out of the way on a desktop";
    ASSERT_NE(TouchUIController::instance(), nullptr) << "the controller works while the layer is hidden";
    // Switching the controls off and on while the layer is inactive must work and leave them
    // usable, or the touch below would press nothing.
    TouchUIController::instance()->SetTouchUIParent(false);
    TouchUIController::instance()->SetTouchUIParent(true);

    // The input script's first touch shows the layer, and that very touch presses Jump.
    Vec2 jump = At(Control("Jump"));
    char line[96];
    std::snprintf(line, sizeof line, "3 touch 0 down %g %g\n", jump.x, jump.y);
    // The touch goes through the input script and not straight to the event system as elsewhere,
    // because it must both reveal the layer and press the button. The script has no lift, so Jump
    // is still held when the controller takes over.
    input().SetScript(engine::InputScript::Parse(line, "touch.txt"));
    Frames(2);
    EXPECT_TRUE(Find("TouchControls/Layer")->activeInHierarchy());
    EXPECT_TRUE(input().IsPressed("Jump"));

    // A game controller takes over: the layer goes and lets go of what it held.
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    // A button without an action shows that the use of the device alone hides the layer.
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;  // bound to no action
    engine::SdlEvents::Dispatch(pad);
    Frames(1);
    EXPECT_FALSE(Find("TouchControls/Layer")->activeInHierarchy());
    EXPECT_FALSE(input().IsPressed("Jump"));
}

TEST_F(TouchControlsTest, TheSizeSettingScalesTheControlsFromTheirCornersAndOpacityFadesThem) {
    engine::ScreenRect before = Get<engine::UIRect>(Control("Jump"))->ScreenBox();
    // This is a copy, taken before the shared settings are changed. The settings outlive the test,
    // so they are put back and committed at the end for the tests that follow.
    GameSettings saved = GameSettings::instance();
    GameSettings::instance().touchSize = 1.4f;
    GameSettings::instance().touchOpacity = 0.4f;
    // Writing the fields is not enough; Commit makes the new values take effect. No frame runs
    // before the next measurement, so the layout must follow at once.
    GameSettings::Commit();
    engine::ScreenRect after = Get<engine::UIRect>(Control("Jump"))->ScreenBox();
    EXPECT_NEAR(after.w, before.w * 1.4f, 0.01f);
    // Its gap to the bottom right corner grows with it: it stays in the corner.
    EXPECT_NEAR(1280 - (after.x + after.w), (1280 - (before.x + before.w)) * 1.4f, 0.01f);
    // Size and gap grow by the same factor: a gap of 100 pixels would become 140. Scaling about
    // the control's own centre would shrink the gap instead.
    EXPECT_NEAR(720 - (after.y + after.h), (720 - (before.y + before.h)) * 1.4f, 0.01f);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::StateOf(*Find(Control("Jump"))).alpha, 0.4f);
    GameSettings::instance() = saved;
    GameSettings::Commit();
}

// Level1 from its first frame, in touch mode, at the aspect ratios of tablets, desktops and phones.
class TouchFramingTest : public EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The size must be chosen before SetUp, and gtest makes the parameter available in the
    // constructor already.
    TouchFramingTest() {
        options.touch = true;
        options.screenWidth = GetParam().first;
        options.screenHeight = GetParam().second;
    }
};

TEST_P(TouchFramingTest, NoControlCoversTheHeroTheGroundAheadOrAnotherControlAtAnySize) {
    LoadScene("Level1");
    // 90 frames are 1.5 s at 60 a second; hero and camera are measured where they stand after
    // that.
    Frames(90);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::SceneObject* hero = Find("Hero");
    // The hero's drawn box: about 1 unit wide and 2 high, from its feet.
    engine::Vec3 p = hero->transform.position();
    engine::Vec2 a = cam->WorldToScreen({p.x - 0.6f, p.y - 1.f, 0}),
                 b = cam->WorldToScreen({p.x + 0.6f, p.y + 1.2f, 0});
    // World y points up and screen y down, so a is the lower left corner and b the upper right.
    // Taking minima and absolute differences gives a valid rectangle whichever corner comes first.
    engine::ScreenRect heroRect{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    // The bottom edge of the box, as y grows downwards.
    const float feet = heroRect.y + heroRect.h;
    auto overlap = [](const engine::ScreenRect& r, const engine::ScreenRect& q) {
        // Strict comparisons let rectangles touch: one ending at x = 100 does not overlap one
        // starting there.
        return r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h && q.y < r.y + r.h;
    };
    // The usual size and the largest one are tried, since larger controls are the likelier to
    // collide or leave the screen.
    for (float size : {1.f, TouchLayout::kMaxSize}) {
        SCOPED_TRACE(size);
        GameSettings::instance().touchSize = size;
        GameSettings::Commit();
        Frames(1);
        std::vector<std::pair<std::string, engine::ScreenRect>> shown;
        for (const char* name : {"Stick", "Jump", "Zero", "One", "Interact", "Pause"}) {
            engine::ScreenRect r = Get<engine::UIRect>(Control(name))->ScreenBox();
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.w, GetParam().first) << name;
            EXPECT_LE(r.y + r.h, GetParam().second) << name;
            // Interact is exempt from the hero check alone; it must still stay on the screen and
            // off the other controls.
            if (std::string(name) != "Interact") {
                EXPECT_FALSE(overlap(r, heroRect)) << name << " covers the hero";
            }
            // Each control is compared with those listed before it, so the six give 15 pairs, each
            // checked once.
            for (auto& [other, q] : shown) EXPECT_FALSE(overlap(r, q)) << name << " on " << other;
            shown.emplace_back(name, r);
        }
        // At the usual size the buttons stay under the ground the hero stands on: spikes, targets and
        // the exit ahead show above them.
        if (size == 1.f) {
            // A control's y is its top edge, so this allows it to reach at most 2 pixels above the
            // feet. It is not asked of the largest size, where the buttons may rise higher.
            for (const char* name : {"Jump", "Zero", "One"})
                EXPECT_GE(Get<engine::UIRect>(Control(name))->ScreenBox().y, feet - 2)
                    << name << " rises over the ground line";
        }
    }
}

// The height is fixed and the width varies, giving 4:3, 16:9, 20:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(AspectRatios, TouchFramingTest,
                         ::testing::Values(std::pair{960, 720}, std::pair{1280, 720}, std::pair{1600, 720},
                                           std::pair{1680, 720}),
                         [](const auto& info) {
                             // Names each run by its size, such as 960x720, in place of a bare
                             // index. An x joins the numbers because gtest does not accept a colon
                             // or a slash in this name.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace gctest
