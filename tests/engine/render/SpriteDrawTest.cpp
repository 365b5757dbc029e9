// Drawing sprites headless: the picture a player would see, checked at known pixels.

#include "ArtFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace gctest {
namespace {

using engine::Color;
using engine::SpriteRenderer;

// Fixture with the basic art written, so that scenes can name the solid sprites. The tests load a
// scene from text, run a frame for it to take effect and then sample the picture in world
// coordinates.
class SpriteDrawTest : public ArtFixture {
protected:
    void SetUp() override {
        ArtFixture::SetUp();
        WriteBasicArt();
    }
};

TEST_F(SpriteDrawTest, ScreenshotHasTheScreenSizeAndTheSpriteColour) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Box
    position: [2, 1]
    components:
      - SpriteRenderer: {sprite: solid/red}
)");
    Frames(1);
    std::string path = (root_ / "shot.png").string();
    // This test reads the saved file rather than the live frame, so it covers the drawing and the
    // PNG round trip together.
    ASSERT_TRUE(rs().SaveScreenshot(path));
    std::string error;
    SDL_Surface* s = engine::PngFile::Load(path, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // Reads a pixel straight from the 32-bit surface, stepping rows by pitch. The checks mask off
    // alpha and compare only the colour.
    auto at = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x];
    };
    // World (2, 1) is 144 px right of and 72 px above the centre; the unit square spans +-36 px.
    EXPECT_EQ(at(640 + 144, 360 - 72) & 0xffffff, 0xff0000u);
    // A world unit is 72 pixels here, and screen y grows downwards while world y grows upwards,
    // hence the minus. 30 pixels out in both directions is still inside the half width of 36, and
    // 40 is outside.
    EXPECT_EQ(at(640 + 144 + 30, 360 - 72 - 30) & 0xffffff, 0xff0000u);
    EXPECT_EQ(at(640 + 144 + 40, 360 - 72) & 0xffffff, 0x000000u);
    EXPECT_EQ(at(640, 360) & 0xffffff, 0x000000u);
    SDL_FreeSurface(s);
}

TEST_F(SpriteDrawTest, PivotFromBottomLeftPlacesTheSpriteAboveAndRightOfItsPosition) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: A, components: [SpriteRenderer: {sprite: solid/corner}]}
)");
    Frames(1);
    // With its pivot in the bottom left corner the unit sprite covers 0 to 1 on both axes, so this
    // is its middle. The two samples after it are where the middle would be if the pivot sat at
    // the opposite end on x or on y.
    EXPECT_TRUE(Near(PixelAt(0.5f, 0.5f), kRed));
    EXPECT_TRUE(Near(PixelAt(-0.5f, 0.5f), kBlack));
    EXPECT_TRUE(Near(PixelAt(0.5f, -0.5f), kBlack));
}

// One overlap of a red and a blue sprite at the same spot: their sorting orders, their depths,
// which comes first in the scene, and the colour that must end up on top.
struct OrderCase {
    int redOrder, blueOrder;
    float redZ, blueZ;
    bool redFirstInHierarchy;
    Color expected;
    const char* why;
};

TEST_F(SpriteDrawTest, OverlapFollowsSortingOrderThenDepthThenHierarchy) {
    // Sorting order decides first, then the smaller z, then the later place in the hierarchy. Each
    // rule is tried with either colour winning, so a fixed draw order cannot pass. In the last row
    // red is much nearer (-5 against 5) but loses on sorting order.
    const OrderCase cases[] = {
        {1, 0, 0, 0, true, kRed, "higher sorting order on top"},
        {0, 1, 0, 0, true, kBlue, "higher sorting order on top, other way"},
        {0, 0, 0, 1, true, kRed, "same order: the nearer (smaller z) on top"},
        {0, 0, 1, 0, true, kBlue, "same order: nearer blue on top"},
        {0, 0, 0, 0, true, kBlue, "all equal: later in the hierarchy on top"},
        {0, 0, 0, 0, false, kRed, "all equal: later in the hierarchy on top, other way"},
        {-1, 0, -5, 5, true, kBlue, "sorting order wins over depth"},
    };
    for (const auto& c : cases) {
        // Writes one object as a line of YAML. The two lines are joined in either order below, and
        // that order is the hierarchy order.
        auto entry = [](const char* name, const char* sprite, int order, float z) {
            return std::string("  - {name: ") + name + ", position: [0, 0, " + std::to_string(z) +
                   "], components: [SpriteRenderer: {sprite: " + sprite + ", sortingOrder: " + std::to_string(order) +
                   "}]}\n";
        };
        std::string red = entry("Red", "solid/red", c.redOrder, c.redZ),
                    blue = entry("Blue", "solid/blue", c.blueOrder, c.blueZ);
        LoadSceneText(std::string(kCamera) + "objects:\n" + (c.redFirstInHierarchy ? red + blue : blue + red));
        Frames(1);
        Color got = PixelAt(0, 0);
        EXPECT_TRUE(Near(got, c.expected)) << c.why << ": got " << Str(got);
    }
}

TEST_F(SpriteDrawTest, FlipAndNegativeScaleMirrorTheSprite) {
    struct Case {
        const char* extra;
        Color left, right;
    };
    // The split sprite is red on its left and green on its right. flipY must leave the sides
    // alone, which catches a flip applied to the wrong axis.
    const Case cases[] = {
        {"", kRed, kGreen},
        {"flipX: true", kGreen, kRed},
        {"flipY: true", kRed, kGreen},
    };
    for (const auto& c : cases) {
        LoadSceneText(std::string(kCamera) +
                      "objects:\n  - {name: S, components: [SpriteRenderer: {sprite: solid/split, " + c.extra +
                      "}]}\n");
        Frames(1);
        EXPECT_TRUE(Near(PixelAt(-0.25f, 0), c.left)) << c.extra << " left " << Str(PixelAt(-0.25f, 0));
        EXPECT_TRUE(Near(PixelAt(0.25f, 0), c.right)) << c.extra << " right";
    }
    // A scale of -2 both mirrors and doubles the sprite, which then covers -1 to 1.
    LoadSceneText(std::string(kCamera) +
                  "objects:\n  - {name: S, scale: [-2, 2], components: [SpriteRenderer: {sprite: solid/split}]}\n");
    Frames(1);
    // x 0.75 lies outside the sprite at its normal size, so these samples prove the doubling as
    // well as the swapped sides.
    EXPECT_TRUE(Near(PixelAt(-0.75f, 0), kGreen));
    EXPECT_TRUE(Near(PixelAt(0.75f, 0), kRed));
}

TEST_F(SpriteDrawTest, RotatedSpriteCoversItsTurnedSquare) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: S, rotation: 45, components: [SpriteRenderer: {sprite: solid/red}]}
)");
    Frames(1);
    // A unit square turned 45 degrees reaches 0.707 along the axes but not its old corners.
    EXPECT_TRUE(Near(PixelAt(0.6f, 0), kRed));
    // The turned square covers the points where |x| + |y| is at most 0.707. Here the sum is 0.9,
    // so it is outside, though the unturned square would have covered it. The sample at 0.6 is the
    // reverse case.
    EXPECT_TRUE(Near(PixelAt(0.45f, 0.45f), kBlack));
}

TEST_F(SpriteDrawTest, QuarterTurnedSpriteShowsItsHalvesTurnedNotMirrored) {
    struct Case {
        float rotation;
        Color below, above;
    };
    // The split sprite is red on its left and green on its right; a turn left brings its right side up.
    const Case cases[] = {{90, kRed, kGreen}, {-90, kGreen, kRed}, {270, kGreen, kRed}};
    // 270 and -90 degrees are the same turn and must give the same picture. Sampling both halves
    // tells a turn from a mirror image, which would swap the colours.
    for (const auto& c : cases) {
        LoadSceneText(std::string(kCamera) + "objects:\n  - {name: S, rotation: " + std::to_string(c.rotation) +
                      ", components: [SpriteRenderer: {sprite: solid/split}]}\n");
        Frames(1);
        EXPECT_TRUE(Near(PixelAt(0, -0.25f), c.below)) << c.rotation << " below " << Str(PixelAt(0, -0.25f));
        EXPECT_TRUE(Near(PixelAt(0, 0.25f), c.above)) << c.rotation << " above " << Str(PixelAt(0, 0.25f));
    }
}

TEST_F(SpriteDrawTest, TiledRepeatsTheSpriteAndStretchedScalesIt) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: T, components: [SpriteRenderer: {sprite: solid/split, drawMode: Tiled, size: [3, 1]}]}
  - {name: S, position: [0, -2], components: [SpriteRenderer: {sprite: solid/split, drawMode: Stretched, size: [3, 1]}]}
)");
    Frames(1);
    // Tiled: three copies from -1.5 to 1.5, each red then green.
    const float tiled[][2] = {{-1.25f, 0}, {-0.25f, 0}, {0.75f, 0}};
    for (auto& p : tiled) {
        // Each listed point is the middle of a tile's red half: the first tile covers -1.5 to
        // -0.5, so -1.25 is red, and half a unit on, -0.75 is the middle of its green half.
        EXPECT_TRUE(Near(PixelAt(p[0], p[1]), kRed)) << p[0];
        EXPECT_TRUE(Near(PixelAt(p[0] + 0.5f, p[1]), kGreen)) << p[0] + 0.5f;
    }
    EXPECT_TRUE(Near(PixelAt(1.7f, 0), kBlack));
    // Stretched: one copy, red up to the middle.
    EXPECT_TRUE(Near(PixelAt(-0.5f, -2), kRed));
    // The single copy covers -1.5 to 1.5 and changes colour at 0, so half a unit to the right is
    // well inside the green.
    EXPECT_TRUE(Near(PixelAt(0.5f, -2), kGreen));
}

TEST_F(SpriteDrawTest, ColourTintsAndDisabledRendererDrawsNothing) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: S, components: [SpriteRenderer: {sprite: solid/red, color: [1, 1, 1, 0.5]}]}
)");
    Frames(1);
    // Half-transparent red over the black background leaves 1 * 0.5 = 0.5 of red.
    EXPECT_TRUE(Near(PixelAt(0, 0), Color{0.5f, 0, 0}, 0.03f)) << Str(PixelAt(0, 0));
    Get<SpriteRenderer>("S")->SetEnabled(false);
    EXPECT_TRUE(Near(PixelAt(0, 0), kBlack));
    // The renderer is switched back on first, so the black below can only come from the inactive
    // object.
    Get<SpriteRenderer>("S")->SetEnabled(true);
    Find("S")->SetActive(false);
    EXPECT_TRUE(Near(PixelAt(0, 0), kBlack));
}

TEST_F(SpriteDrawTest, OverlayPassesDrawAboveTheWorldInOrderAndDebugPassesOnlyWhenShown) {
    LoadSceneText(std::string(kCamera) +
                  "objects:\n  - {name: S, components: [SpriteRenderer: {sprite: solid/red, sortingOrder: 1000}]}\n");
    Frames(1);
    // An 80 pixel square around (640, 360), the middle of the screen, which is where world (0, 0)
    // is sampled.
    engine::ScreenRect centre{600, 320, 80, 80};
    // The pass with order 10 is added before the one with order 0, so green on top shows that the
    // number decides and not the order of adding.
    int late = rs().AddOverlayPass([&](engine::DrawContext& ctx) { ctx.FillRect(centre, kGreen); }, 10);
    int early = rs().AddOverlayPass([&](engine::DrawContext& ctx) { ctx.FillRect(centre, kBlue); }, 0);
    int debug = rs().AddDebugPass([&](engine::DrawContext& ctx) { ctx.FillRect(centre, kWhite); });
    EXPECT_TRUE(Near(PixelAt(0, 0), kGreen)) << "the UI is above any sprite; order 10 after order 0";
    rs().showColliders = true;
    // While shown, a debug pass draws above even the overlay with the highest order.
    EXPECT_TRUE(Near(PixelAt(0, 0), kWhite));
    rs().showColliders = false;
    // Passes are removed by the id they were added under. Taking off the green one uncovers the
    // blue one beneath it.
    rs().RemovePass(late);
    EXPECT_TRUE(Near(PixelAt(0, 0), kBlue));
    rs().RemovePass(early);
    // The passes hold `centre` by reference, so they must not be drawn once this test has ended.
    rs().RemovePass(debug);
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed));
}

TEST_F(SpriteDrawTest, ScreenFillsCoverWhenOpaqueAndBlendWhenNotAndLeaveBlendingOn) {
    LoadSceneText(std::string(kCamera) +
                  "objects:\n  - {name: S, components: [SpriteRenderer: {sprite: solid/red, sortingOrder: 1000}]}\n");
    Frames(1);
    const engine::ScreenRect centre{600, 320, 80, 80};
    const Color halfBlue{0, 0, 1, 0.5f};
    struct Case {
        Color fill;
        bool quadAfter;
        Color expected;
        const char* what;
    };
    // Half blue over red gives (0.5, 0, 0.5), and over green (0, 0.5, 0.5). The third row would
    // come out pure blue if an opaque fill switched blending off and left it off for the quad that
    // follows.
    const Case cases[] = {
        {kGreen, false, kGreen, "an opaque fill covers the sprite"},
        {halfBlue, false, Color{0.5f, 0, 0.5f}, "a half fill blends with it"},
        {kGreen, true, Color{0, 0.5f, 0.5f}, "a half quad drawn after an opaque fill still blends"},
    };
    for (const Case& c : cases) {
        int pass = rs().AddOverlayPass([&](engine::DrawContext& ctx) {
            ctx.FillRect(centre, c.fill);
            if (!c.quadAfter) return;
            // The quad's corners are in world units, unlike the pixel rectangle of FillRect, so
            // this one is a unit square around the origin.
            const engine::Vec2 q[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            const Color colours[4] = {halfBlue, halfBlue, halfBlue, halfBlue};
            ctx.FillQuad(q, colours);
        });
        EXPECT_TRUE(Near(PixelAt(0, 0), c.expected, 0.03f)) << c.what << ": got " << Str(PixelAt(0, 0));
        // Without this the fills of earlier cases would stay in the frame and mix into the next
        // result.
        rs().RemovePass(pass);
    }
}

TEST_F(SpriteDrawTest, MissingSpriteIsADataErrorNamingTheFrame) {
    try {
        LoadSceneText(std::string(kCamera) +
                      "objects:\n  - {name: S, components: [SpriteRenderer: {sprite: solid/nothing}]}\n");
        // Reached only when loading did not throw, so a scene accepted with a missing sprite fails
        // here.
        FAIL() << "a missing frame must refuse the scene";
    } catch (const engine::DataError& e) {
        // The message has to contain the frame's name, so that whoever wrote the scene can find
        // the mistake.
        EXPECT_NE(std::string(e.what()).find("nothing"), std::string::npos) << e.what();
    }
}

TEST_F(SpriteDrawTest, SpriteLoaderReadsRectPivotAndRefusesFramesOutsideTheSheet) {
    auto red = engine::Assets::Load<engine::Sprite>("solid/corner");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->rect, (engine::PixelRect{0, 0, 16, 16}));
    EXPECT_EQ(red->pivot, (engine::Vec2{0, 0}));
    // The size is in world units: the 16 x 16 pixel frame makes one unit each way, at 16 pixels to
    // the unit.
    EXPECT_EQ(red->size(), (engine::Vec2{1, 1}));
    EXPECT_TRUE(Near(red->averageColor(), kRed));
    // The sheet is 4 x 4 pixels but its frame asks for 8 x 8, so the frame must be refused rather
    // than read past the picture.
    WriteSheet("bad", 4, 4, std::vector<uint32_t>(16, 0xffffffff), "  big: {rect: [0, 0, 8, 8]}\n");
    std::string error;
    EXPECT_FALSE(engine::Assets::Load<engine::Sprite>("bad/big", error));
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    // A name that climbs upwards with ".." gives no sprite either; only the result is checked, not
    // the message.
    EXPECT_FALSE(engine::Assets::Load<engine::Sprite>("../etc/passwd", error));
}

}  // namespace
}  // namespace gctest
