// What the UI puts on screen: above the world, images with sprites, fills and group alpha, Chinese text;
// and how labels wrap.
#include <string_view>

#include "UiTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace gctest {
namespace {

using engine::Color;
using engine::Vec2;

// Fixture for tests that judge the UI by the pixels it leaves: a test loads a scene, calls
// DrawFrame, and reads points that At has turned from element positions into screen pixels. Pixel
// cuts coordinates down to whole pixels, so sample well inside an element, not on its edge.
class UiDrawTest : public UiFixture {
protected:
    engine::RenderSystem& rs() { return *rt().GetSystem<engine::RenderSystem>(); }
    Color Pixel(Vec2 p) { return rs().ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

// Compares red, green and blue, each within 0.02 (about 5 steps of an 8-bit channel), and leaves
// alpha out.
void ExpectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.02) << what;
    EXPECT_NEAR(got.g, want.g, 0.02) << what;
    EXPECT_NEAR(got.b, want.b, 0.02) << what;
}

TEST_F(UiDrawTest, UiDrawsAboveTheWorldWithFillsGroupAlphaAndText) {
    LoadSceneText(R"yaml(
objects:
  - name: Ground
    components: [{SpriteRenderer: {sprite: tiles/ground, drawMode: Stretched, size: [40, 40]}}]
  - name: HUD
    components: [Canvas: {}]
    children:
      - name: Red
        components: [{UIRect: {anchoredPosition: [-250, 0], sizeDelta: [100, 100]}}, {Image: {color: "#ff0000"}}]
      - name: Button
        components: [{UIRect: {anchoredPosition: [-100, 0], sizeDelta: [100, 100]}}, {Image: {sprite: touch/button_jump}}]
      - name: Bar
        components: [{UIRect: {anchoredPosition: [0, -150], sizeDelta: [200, 20]}}, {Image: {color: "#00ff00", type: Filled, fillAmount: 0.5}}]
      - name: Outer
        components: [{UIRect: {anchoredPosition: [150, 0], sizeDelta: [100, 100]}}, {CanvasGroup: {alpha: 0.5}}]
        children:
          - name: Inner
            components: [{UIRect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, {CanvasGroup: {alpha: 0.4}}, Image]
      - name: Label
        components: [{UIRect: {anchoredPosition: [0, 150], sizeDelta: [400, 60]}}, {Text: {text: "已收集对话(1/2)", fontSize: 30, alignment: MiddleCenter}}]
)yaml");
    Frames(1);
    // The world alone first, to know what lies under each point.
    Find("HUD")->SetActive(false);
    rs().DrawFrame();
    // Bar is 200 units wide and half filled, so its fill ends at 0.5 and the point at 0.75 lies
    // beyond it. Both colours must be read before the HUD is drawn again, as they are the
    // background that later checks compare with.
    Vec2 pastFill = At("HUD/Bar", {0.75f, 0.5f}), faded = At("HUD/Outer/Inner");
    Color underBar = Pixel(pastFill), ground = Pixel(faded);
    EXPECT_GT(ground.r + ground.g + ground.b, 0.01f) << "the world drew";
    Find("HUD")->SetActive(true);
    rs().DrawFrame();

    ExpectColor(Pixel(At("HUD/Red")), {1, 0, 0}, "a plain image covers the world");
    ExpectColor(Pixel(At("HUD/Button")), {1, 1, 1}, "the sprite's white icon at the button's centre");
    ExpectColor(Pixel(At("HUD/Bar", {0.25f, 0.5f})), {0, 1, 0}, "inside the fill");
    ExpectColor(Pixel(pastFill), underBar, "past the fill");

    // White at 0.5 x 0.4 alpha over the world.
    Color blended{ground.r * 0.8f + 0.2f, ground.g * 0.8f + 0.2f, ground.b * 0.8f + 0.2f};
    // The combined alpha is 0.2, so a ground channel of 0.5 becomes 0.5 * 0.8 + 0.2 = 0.6. If only
    // the inner group counted, it would be 0.7.
    ExpectColor(Pixel(faded), blended, "nested groups multiply their alpha");

    engine::ScreenRect label = Get<engine::UIRect>("HUD/Label")->ScreenBox();
    int lit = 0;
    // At scale 1.6 the 400 x 60 label covers 640 x 96 pixels. Rows run downward from the box's top
    // edge.
    for (int y = static_cast<int>(label.y); y < label.y + label.h; ++y)
        for (int x = static_cast<int>(label.x); x < label.x + label.w; ++x)
            if (rs().ReadPixel(x, y).g > 0.9f && rs().ReadPixel(x, y).r > 0.9f) ++lit;
    EXPECT_GT(lit, 300) << "the Chinese label drew white glyphs";
}

TEST_F(UiDrawTest, AFadeMaterialCoversItsImageByFadeAmount) {
    LoadSceneText(R"(
objects:
  - name: HUD
    components: [Canvas: {}]
    children:
      - name: Back
        components: [{UIRect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, {Image: {color: "#ffffff"}}]
      - name: Cover
        components: [{UIRect: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}}, Image]
)");
    auto* cover = Get<engine::Image>("HUD/Cover");
    cover->material = std::make_shared<engine::Material>("Fade");
    const auto& own = cover->GetMaterial();
    // A second call must return the same object, or the fade set through `own` below would not
    // reach the material being drawn.
    EXPECT_EQ(cover->GetMaterial(), own) << "one own copy";
    struct Case {
        float fade;
        float white;
    };
    // The range runs from -0.1, where the cover hides the white Back completely, to 1, where it is
    // gone. Its midpoint is (-0.1 + 1) / 2 = 0.45, hence half white there.
    for (Case c : {Case{-0.1f, 0}, Case{1.f, 1}, Case{0.45f, 0.5f}}) {
        own->SetFloat("_FadeAmount", c.fade);
        rs().DrawFrame();
        EXPECT_NEAR(Pixel({640, 360}).r, c.white, 0.02) << c.fade;
    }
}

// Fixed-width measure that keeps the wrap results independent of any font. It skips UTF-8
// continuation bytes (10xxxxxx), so a three-byte Chinese character counts 10, the same as a Latin
// letter.
float TenPerCharacter(std::string_view s) {
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) n += 10;
    return n;
}

TEST(TextWrapTest, LatinBreaksAtSpacesChineseAnywhere) {
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    for (const Case& c : {
             // A line may fill the width exactly: "alpha beta" is 10 characters, 100 wide. A word
             // that is too long stays whole on its own line, and existing line breaks are kept. In
             // the mixed case "对话(1/2)" would need 70 of 60, so "(1/2)" moves down in one piece.
             Case{"alpha beta gamma", 100, "alpha beta\ngamma"},
             Case{"已收集对话", 30, "已收集\n对话"},
             Case{"ab\ncd ef", 20, "ab\ncd\nef"},
             Case{"supercalifragilistic x", 50, "supercalifragilistic\nx"},
             Case{"OK 已收集对话(1/2)", 60, "OK 已收集\n对话\n(1/2)"},
             Case{"fits", 1000, "fits"},
             Case{"", 10, ""},
         })
        EXPECT_EQ(engine::Text::Wrap(c.text, c.width, TenPerCharacter), c.wrapped) << c.text;
}

}  // namespace
}  // namespace gctest
