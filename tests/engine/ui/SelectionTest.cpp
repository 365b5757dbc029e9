// Selection moved by Move and pressed by UIConfirm, buttons' interactable flags, sliders' notify and
// silent setters, and scroll bars moving their content.
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace gctest {
namespace {

using engine::Vec2;

// A column of three buttons and one to the right of the middle one; the middle one's scene-wired onClick
// sets Counter, a slider out of everyone's way (not interactable, so never selected).
constexpr const char* kMenu = R"(
objects:
  - name: Menu
    components: [Canvas: {}]
    children:
      - name: Top
        components: [{UIRect: {anchoredPosition: [0, 100], sizeDelta: [160, 40]}}, Image, Button]
      - name: Middle
        components:
          - UIRect: {anchoredPosition: [0, 0], sizeDelta: [160, 40]}
          - Image
          - Button: {onClick: [{target: {ref: Menu/Counter}, component: Slider, method: SetValue, arg: 0.5}]}
      - name: Bottom
        components: [{UIRect: {anchoredPosition: [0, -100], sizeDelta: [160, 40]}}, Image, Button]
      - name: Side
        components: [{UIRect: {anchoredPosition: [250, 10], sizeDelta: [80, 40]}}, Image, Button]
      - name: Counter
        components: [{UIRect: {anchoredPosition: [0, -400], sizeDelta: [10, 10]}}, {Slider: {interactable: false}}]
)";

// Drives the menu scene through injected actions and pointer events, then looks at which object is
// selected and what the buttons did. Two counters, subscribed once the scene is loaded, tell the
// two ways a click reports apart: `middle` counts the Middle button's clicked signal, `wired` the
// value changes its scene-wired onClick causes in Counter. As that call sets 0.5 each time and an
// unchanged value is silent, `wired` can show the first click but not later ones.
class SelectionTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        LoadSceneText(kMenu);
        Get<engine::Slider>("Menu/Counter")->onValueChanged.Subscribe([this](float) { ++wired; });
        Get<engine::Button>("Menu/Middle")->clicked.Subscribe([this] { ++middle; });
    }
    // The injected value stays in force over the following frames until another replaces it, so a
    // test lets go of the stick with Move({0, 0}).
    void Move(Vec2 v) { input().InjectAction("Move", v); }
    std::string Selected() { return es().selected() ? es().selected()->name : "none"; }
    int wired = 0, middle = 0;
};

TEST_F(SelectionTest, MoveStepsTheSelectionAndRepeatsWhileHeld) {
    es().SetSelected(Find("Menu/Top"));
    Move({0, -1});
    Frames(1);
    EXPECT_EQ(Selected(), "Middle");
    // The first step came at once. The repeat is due between 28 and 30 frames after it, which fits
    // half a second at 60 frames a second.
    Frames(28);
    EXPECT_EQ(Selected(), "Middle") << "no repeat before half a second";
    Frames(2);
    EXPECT_EQ(Selected(), "Bottom");
    // Holding on past the last button neither wraps round to Top nor clears the selection.
    Frames(10);
    EXPECT_EQ(Selected(), "Bottom") << "nothing below the last one";

    // A frame at zero ends the hold, so the next push is a new one and steps in its first frame
    // without waiting for the repeat delay.
    Move({0, 0});
    Frames(1);
    Move({0, 1});
    Frames(1);
    EXPECT_EQ(Selected(), "Middle");
    Move({0, 0});
    Frames(1);
    Move({1, 0.2f});  // mostly right
    Frames(1);
    EXPECT_EQ(Selected(), "Side");

    // An explicit neighbour wins over the nearest one.
    Move({0, 0});
    Frames(1);
    // Going left from Side, at (250, 10), Middle is the nearest at about 250 units and Bottom is
    // about 273 away, so only the explicit link can lead to Bottom.
    Get<engine::Button>("Menu/Side")->selectOnLeft = Find("Menu/Bottom");
    Move({-1, 0});
    Frames(1);
    EXPECT_EQ(Selected(), "Bottom");
}

TEST_F(SelectionTest, ConfirmPressesTheSelectedButtonOnlyWhenInteractable) {
    es().SetSelected(Find("Menu/Middle"));
    input().InjectAction("UIConfirm", 1.f);
    // The action stays down for all three frames, yet just the first may press the button.
    Frames(3);
    EXPECT_EQ(middle, 1) << "once per press, not per frame";
    EXPECT_EQ(wired, 1) << "the scene's onClick ran";
    // The release needs a frame of its own. Otherwise the next press would look like the old one
    // still held, and the count would stay at 1 even if interactable were ignored.
    input().InjectAction("UIConfirm", 0.f);
    Frames(1);

    Get<engine::Button>("Menu/Middle")->interactable = false;
    input().InjectAction("UIConfirm", 1.f);
    Frames(1);
    input().InjectAction("UIConfirm", 0.f);
    EXPECT_EQ(middle, 1);
    // The button shows its state through the tint of the Image beside it. Middle is still selected
    // here, so the disabled colour takes precedence over the selected one.
    EXPECT_EQ(Get<engine::Image>("Menu/Middle")->tint, Get<engine::Button>("Menu/Middle")->disabledColor);

    // A non-interactable button is stepped over.
    es().SetSelected(Find("Menu/Top"));
    // Middle is still disabled from the step above, so the search downward from Top passes it and
    // finds Bottom.
    Move({0, -1});
    Frames(1);
    EXPECT_EQ(Selected(), "Bottom");

    // Clearing the selection stops both.
    es().ClearSelection();
    EXPECT_EQ(es().selected(), nullptr);
    // With nothing selected, a push does not pick a first button either.
    Move({0, 1});
    input().InjectAction("UIConfirm", 1.f);
    Frames(1);
    EXPECT_EQ(es().selected(), nullptr);
}

TEST_F(SelectionTest, ClickPressesAndSelectsAndTintsWhilePressed) {
    // This local hides the fixture's counter of the same name, which is why the counts below are
    // read through this->middle.
    auto* middle = Get<engine::Button>("Menu/Middle");
    es().PointerDown(0, At("Menu/Middle"));
    // Selection happens on the press, before any click is complete.
    EXPECT_EQ(Selected(), "Middle");
    EXPECT_EQ(Get<engine::Image>("Menu/Middle")->tint, middle->pressedColor);
    es().PointerUp(0, At("Menu/Middle"));
    EXPECT_EQ(this->middle, 1);
    Frames(1);
    // Tinted as selected, not as normal, because the button keeps the selection after the release.
    EXPECT_EQ(Get<engine::Image>("Menu/Middle")->tint, middle->selectedColor);

    // Released elsewhere: no click.
    es().PointerDown(0, At("Menu/Middle"));
    es().PointerMove(0, At("Menu/Side"));
    es().PointerUp(0, At("Menu/Side"));
    // Still 1 from the first click: a click needs press and release over the same button.
    EXPECT_EQ(this->middle, 1);
}

class SliderTest : public UiFixture {};

TEST_F(SliderTest, SetValueNotifiesOnChangeAndSetValueWithoutNotifyStaysSilent) {
    LoadSceneText(R"(
objects:
  - name: Panel
    components: [Canvas: {}]
    children:
      - name: Volume
        components:
          - UIRect: {sizeDelta: [200, 20]}
          - Image
          - Slider: {value: 0.25, fillRect: {ref: Panel/Volume/Fill}}
        children:
          - name: Fill
            components: [{UIRect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, {Image: {raycastTarget: false}}]
)");
    auto* slider = Get<engine::Slider>("Panel/Volume");
    std::vector<float> heard;
    slider->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The scene gives Fill an anchorMax of 1, so 0.25 here shows that the slider wrote it from its
    // own value on loading.
    EXPECT_FLOAT_EQ(Get<engine::UIRect>("Panel/Volume/Fill")->anchorMax.x, 0.25f) << "the fill follows the value";

    slider->SetValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_TRUE(heard.empty());
    slider->SetValue(0.7f);
    slider->SetValue(0.7f);  // unchanged: silent
    slider->SetValue(3.f);   // clamped
    // Listeners get the stored value, not the requested one: 3 arrives as 1, the top of the
    // default range. The repeated 0.7 adds no entry.
    EXPECT_EQ(heard, (std::vector<float>{0.7f, 1.f}));
    EXPECT_FLOAT_EQ(Get<engine::UIRect>("Panel/Volume/Fill")->anchorMax.x, 1.f);

    // A pointer sets the value where it presses and drags; Move steps a tenth of the range.
    heard.clear();
    es().PointerDown(0, At("Panel/Volume", {0.2f, 0.5f}));
    es().PointerMove(0, At("Panel/Volume", {0.6f, 0.5f}));
    es().PointerUp(0, At("Panel/Volume", {0.6f, 0.5f}));
    // The press reports 0.2 and the drag 0.6; the release at the same point changes nothing. This
    // is an ASSERT because the lines below index into the list.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0], 0.2f, 1e-4);
    EXPECT_NEAR(heard[1], 0.6f, 1e-4);
    EXPECT_EQ(es().selected(), Find("Panel/Volume"));
    // Move reaches the slider only because the press selected it. The value goes from 0.6 to 0.7,
    // a tenth of the 0 to 1 range.
    input().InjectAction("Move", Vec2{1, 0});
    Frames(1);
    EXPECT_NEAR(slider->value(), 0.7f, 1e-4);

    // Whole numbers round.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.f);
}

TEST_F(SliderTest, ScrollbarMovesItsHandleAndContent) {
    LoadSceneText(R"(
objects:
  - name: Panel
    components: [Canvas: {}]
    children:
      - name: Viewport
        components: [{UIRect: {sizeDelta: [300, 200]}}, RectMask]
        children:
          - name: Content
            components: [{UIRect: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [0, 600]}}]
      - name: Bar
        components:
          - UIRect: {anchoredPosition: [170, 0], sizeDelta: [20, 200]}
          - Image
          - Scrollbar: {size: 0.25, handleRect: {ref: Panel/Bar/Handle}, content: {ref: Panel/Viewport/Content}, viewport: {ref: Panel/Viewport}}
        children:
          - name: Handle
            components: [{UIRect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}]
)");
    auto* bar = Get<engine::Scrollbar>("Panel/Bar");
    auto* content = Get<engine::UIRect>("Panel/Viewport/Content");
    auto* handle = Get<engine::UIRect>("Panel/Bar/Handle");
    int heard = 0;
    bar->onValueChanged.Subscribe([&](float) { ++heard; });

    // Value 1 is the top: the content where the scene put it, the handle at the top of the track.
    EXPECT_FLOAT_EQ(bar->value(), 1.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
    // The handle covers 0.25 of the track and travels the other 0.75, so its lower edge is value *
    // 0.75: 0.75 at the top, 0.375 at half. Its upper edge is always 0.25 higher.
    EXPECT_FLOAT_EQ(handle->anchorMin.y, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMax.y, 1.f);

    bar->SetValue(0.5f);
    // The content hangs from the viewport's top edge and y points up, so a positive offset lifts
    // it and brings its lower part into view. The travel is 600 - 200 = 400, and the offset is (1
    // - value) * 400.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200.f) << "half of the 400 units the content is taller";
    EXPECT_FLOAT_EQ(handle->anchorMin.y, 0.375f);
    bar->SetValueWithoutNotify(0.f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400.f);
    bar->SetValue(-1.f);  // already at 0
    // Only the change to 0.5 was heard: the setter without notify is silent, and -1 clamps to 0,
    // which the bar already holds.
    EXPECT_EQ(heard, 1);

    // The viewport clips pointer hits of what scrolled out of it.
    Find("Panel/Viewport/Content")->AddComponent<engine::Image>();
    // The Image gives the content something to hit. Lifted by 400, it spans y -100 to 500 around
    // the viewport's centre, while the viewport spans -100 to 100. The point at 1.2 of the
    // viewport's height is y 140, inside the content but outside the RectMask, so the mask alone
    // rejects it.
    EXPECT_EQ(es().ObjectAt(At("Panel/Viewport")), Find("Panel/Viewport/Content"));
    EXPECT_EQ(es().ObjectAt(At("Panel/Viewport", {0.5f, 1.2f})), nullptr);
}

}  // namespace
}  // namespace gctest
