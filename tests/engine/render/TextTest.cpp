// Text: fonts are found, Chinese and Latin both measure and draw, labels are cached.
#include "ArtFixture.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextDraw.h"
#include "engine/render/TextRenderer.h"

namespace gctest {
namespace {

class TextTest : public ArtFixture {};

// Sizes are compared with one another instead of with fixed pixel counts, so another font would
// not upset most checks. The two-line height may differ by up to 1 from twice the single line.
TEST_F(TextTest, MeasureGrowsWithTextSizeAndLines) {
    ASSERT_TRUE(engine::TextCache::FontsAvailable());
    engine::Vec2 a = engine::text::Measure("Gate", 20), b = engine::text::Measure("Gatecrash", 20);
    EXPECT_GT(a.x, 0);
    EXPECT_GT(b.x, a.x);
    EXPECT_GT(engine::text::Measure("Gate", 40).y, a.y * 1.5f);
    EXPECT_NEAR(engine::text::Measure("Gate\nGate", 20).y, 2 * a.y, 1);
    EXPECT_GT(engine::text::Measure("门", 20).x, 10) << "a Chinese glyph has width";
    EXPECT_EQ(engine::text::Measure("", 20).x, 0);
}

TEST_F(TextTest, WorldLabelDrawsChineseAndLatinAndIsCachedOnce) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: Label, components: [TextRenderer: {text: "逻辑 AND", fontSize: 1, color: '#ffffff'}]}
)");
    Frames(1);
    rs().DrawFrame();
    int lit = 0;
    // Samples every second pixel of a 280 by 60 box, 140 x 30 = 4200 reads, so more than 40 lit
    // ones is about one percent of them.
    for (int x = 500; x < 780; x += 2)
        for (int y = 330; y < 390; y += 2)
            if (rs().ReadPixel(x, y).r > 0.5f) ++lit;
    EXPECT_GT(lit, 40) << "the label put white pixels around the centre";
    // Taken after the first draw, which has already cached the label; the count must then hold
    // still until the text changes.
    size_t cached = rs().textCache().size();
    rs().DrawFrame();
    rs().DrawFrame();
    EXPECT_EQ(rs().textCache().size(), cached);
    Get<engine::TextRenderer>("Label")->text = "OR";
    rs().DrawFrame();
    EXPECT_EQ(rs().textCache().size(), cached + 1);
}

TEST_F(TextTest, BrokenUtf8DoesNotCrash) {
    // 0xe9 opens a three-byte sequence and 0x80 continues it, but the terminator stands where the
    // third byte belongs.
    const char bad[] = {'A', static_cast<char>(0xe9), static_cast<char>(0x80), 0};
    EXPECT_GE(engine::text::Measure(bad, 16).x, 0);
    int pass = rs().AddOverlayPass([&](engine::DrawContext& ctx) {
        engine::text::Draw(ctx, bad, {10, 10}, 16, engine::Color::White());
    });
    rs().DrawFrame();
    // The pass holds bad by reference, so it has to go before this function returns.
    rs().RemovePass(pass);
}

}  // namespace
}  // namespace gctest
