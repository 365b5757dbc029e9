// Canvas scaling to the 450-unit reference height, anchored layout, and canvas groups folding together.
#include "UiTestSupport.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace gctest {
namespace {

using engine::Vec2;

// One element pinned to a corner, one stretched along an edge and one nested in the stretched one.
// Anchors are fractions of the parent with y up, so [1, 0] is the lower right. On a stretched axis
// sizeDelta is added to the anchored span, so -40 makes Bar 40 units narrower than the canvas.
constexpr const char* kLayout = R"(
objects:
  - name: HUD
    components: [Canvas: {}]
    children:
      - name: Corner
        components:
          - UIRect: {anchorMin: [1, 0], anchorMax: [1, 0], pivot: [1, 0], anchoredPosition: [-20, 20], sizeDelta: [100, 50]}
      - name: Bar
        components:
          - UIRect: {anchorMin: [0, 1], anchorMax: [1, 1], pivot: [0.5, 1], sizeDelta: [-40, 30]}
        children:
          - name: Half
            components:
              - UIRect: {anchorMin: [0, 0], anchorMax: [0.5, 1], sizeDelta: [0, 0], anchoredPosition: [5, 0]}
)";

// A screen size in pixels with the results expected from it: scale = height / 450 and canvasWidth
// = width / scale, for example 720 / 450 = 1.6 and 1280 / 1.6 = 800.
struct ScreenCase {
    int width, height;
    float canvasWidth, scale;
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The size goes in through the constructor because the options have to be set before SetUp
    // starts the engine. GoogleTest makes GetParam available by then.
    CanvasScaleTest() : UiFixture(GetParam().width, GetParam().height) {}
};

TEST_P(CanvasScaleTest, HeightIs450UnitsAndWidthFollowsTheAspect) {
    const ScreenCase& c = GetParam();
    LoadSceneText(kLayout);
    auto* canvas = Get<engine::Canvas>("HUD");
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(canvas->size().x, c.canvasWidth, 1e-3);
    EXPECT_FLOAT_EQ(canvas->size().y, 450);

    // Hung from the lower-right corner: stays 20 units from both edges whatever the width.
    engine::UIBox corner = Get<engine::UIRect>("HUD/Corner")->Box();
    // On the 800-unit canvas the pivot sits at 800 - 20 = 780 and the box extends 100 to the left,
    // giving 680 to 780.
    EXPECT_NEAR(corner.min.x, c.canvasWidth - 120, 1e-3);
    EXPECT_NEAR(corner.max.x, c.canvasWidth - 20, 1e-3);
    EXPECT_NEAR(corner.min.y, 20, 1e-3);
    EXPECT_NEAR(corner.max.y, 70, 1e-3);
    engine::ScreenRect px = Get<engine::UIRect>("HUD/Corner")->ScreenBox();
    EXPECT_NEAR(px.x, (c.canvasWidth - 120) * c.scale, 1e-2);
    // Screen y counts down from the top, so the box's upper edge at 70 units becomes 720 - 70 *
    // 1.6 = 608 pixels.
    EXPECT_NEAR(px.y, c.height - 70 * c.scale, 1e-2);
    EXPECT_NEAR(px.w, 100 * c.scale, 1e-2);
    EXPECT_NEAR(px.h, 50 * c.scale, 1e-2);

    // Stretched along the top, 20 units in from each side; its child takes the left half, moved by 5.
    engine::UIBox bar = Get<engine::UIRect>("HUD/Bar")->Box();
    // With 800 units the width is 800 - 40 = 760, centred by the pivot's x of 0.5. The pivot's y
    // of 1 makes the box hang 30 down from 450.
    EXPECT_NEAR(bar.min.x, 20, 1e-3);
    EXPECT_NEAR(bar.max.x, c.canvasWidth - 20, 1e-3);
    EXPECT_NEAR(bar.min.y, 420, 1e-3);
    EXPECT_NEAR(bar.max.y, 450, 1e-3);
    engine::UIBox half = Get<engine::UIRect>("HUD/Bar/Half")->Box();
    EXPECT_NEAR(half.min.x, 25, 1e-3);
    // Half of Bar's 760 is 380, so the box runs from 20 + 5 = 25 to 405.
    EXPECT_NEAR(half.max.x, 25 + (c.canvasWidth - 40) / 2, 1e-3);
    EXPECT_NEAR(half.min.y, 420, 1e-3);

    // Screen and canvas points convert both ways.
    Vec2 back = canvas->ScreenToCanvas(canvas->CanvasToScreen({123, 45}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
}

// The first and last screens share an aspect but not a scale, the last two a scale but not an
// aspect, so a mix-up of the two shows.
INSTANTIATE_TEST_SUITE_P(AspectRatios, CanvasScaleTest,
                         ::testing::Values(ScreenCase{1280, 720, 800, 1.6f}, ScreenCase{2400, 1080, 1000, 2.4f},
                                           ScreenCase{1920, 1080, 800, 2.4f}));

class CanvasGroupTest : public UiFixture {};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    LoadSceneText(R"(
objects:
  - name: Outer
    components: [CanvasGroup: {alpha: 0.5, blocksRaycasts: false}]
    children:
      - name: Inner
        components: [CanvasGroup: {alpha: 0.4, interactable: false}]
        children:
          - name: Leaf
          - name: Free
            components: [CanvasGroup: {ignoreParentGroups: true, alpha: 0.9}]
)");
    engine::GroupState leaf = engine::CanvasGroup::StateOf(*Find("Outer/Inner/Leaf"));
    // Leaf has no group itself and takes 0.5 * 0.4 from its ancestors. One false flag anywhere up
    // the chain is enough: interactable comes from Inner, blocksRaycasts from Outer.
    EXPECT_NEAR(leaf.alpha, 0.2f, 1e-6);
    EXPECT_FALSE(leaf.interactable);
    EXPECT_FALSE(leaf.blocksRaycasts);

    engine::GroupState free = engine::CanvasGroup::StateOf(*Find("Outer/Inner/Free"));
    // Ignoring its parents, Free keeps 0.9 instead of 0.9 * 0.2 = 0.18, and its own flags keep
    // their default of true.
    EXPECT_NEAR(free.alpha, 0.9f, 1e-6);
    EXPECT_TRUE(free.interactable);
    EXPECT_TRUE(free.blocksRaycasts);

    // A disabled group counts for nothing.
    Get<engine::CanvasGroup>("Outer")->SetEnabled(false);
    // The state is a snapshot, so it has to be asked for again after the change. Only Inner's 0.4
    // is left.
    leaf = engine::CanvasGroup::StateOf(*Find("Outer/Inner/Leaf"));
    EXPECT_NEAR(leaf.alpha, 0.4f, 1e-6);
    EXPECT_TRUE(leaf.blocksRaycasts);
}

}  // namespace
}  // namespace gctest
