// The equation's glyphs: which letters each operation draws, where the slots sit, and the digit tints.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EquationRenderer.h"
#include "support/EngineFixture.h"

using Op = EnemyHealth::OperationType;

namespace gctest {
namespace {

// Drives an EquationRenderer over five sprite slots and reads back what they show as a short
// string. SetUp builds the scene, adds named glyphs and tints the slots grey; a test then calls
// Render and checks Shown or single slots. Slots are found by scene path, so the checks do not
// depend on the renderer's own slot list.
class EquationRendererTest : public EngineFixture {
protected:
    EquationRenderer* eq = nullptr;
    const engine::Color letterTint{0.5f, 0.5f, 0.5f, 1};

    void SetUp() override {
        EngineFixture::SetUp();
        // The slots start at x 9, so an x between -1.5 and 1.5 can only come from the renderer.
        // Their heights and depths all differ, which reveals whose values a moved slot took.
        LoadSceneText(R"(
objects:
  - name: Glyphs
    components:
      - EquationRenderer:
          spriteRenderers: [{ref: Glyphs/S0}, {ref: Glyphs/S1}, {ref: Glyphs/S2}, {ref: Glyphs/S3}, {ref: Glyphs/S4}]
    children:
      - {name: S0, position: [9, 0.1, 1], components: [SpriteRenderer]}
      - {name: S1, position: [9, 0.2, 2], components: [SpriteRenderer]}
      - {name: S2, position: [9, 0.3, 3], components: [SpriteRenderer]}
      - {name: S3, position: [9, 0.4, 4], components: [SpriteRenderer]}
      - {name: S4, position: [9, 0.5, 5], components: [SpriteRenderer]}
)");
        eq = Get<EquationRenderer>("Glyphs");
        // One-character names give Shown one character per slot, and the digits come first so that
        // cutting the list to three keeps both.
        const char* names[] = {"0", "1", "A", "D", "N", "O", "R", "T", "X"};
        for (const char* n : names)
            eq->sprites.push_back(engine::Sprite::Make(nullptr, {0, 0, 8, 8}, {0.5f, 0.5f}, 16, n));
        // This grey is neither digit colour, so a tint written to a letter slot would be noticed.
        for (int i = 0; i < 5; ++i) Slot(i)->color = letterTint;
    }
    engine::SpriteRenderer* Slot(int i) const {
        return Find("Glyphs/S" + std::to_string(i))->GetComponent<engine::SpriteRenderer>();
    }
    /// What the five slots show: the glyph name, or '_' for a hidden slot.
    std::string Shown() const {
        std::string s;
        for (int i = 0; i < 5; ++i) s += Slot(i)->enabled() && Slot(i)->sprite ? Slot(i)->sprite->name : "_";
        return s;
    }
    void Render(bool first, Op op, bool second) {
        // Showing all slots has to come first: done last, it would bring back the slot that NOT or
        // OR hides.
        eq->AbleEquation(true);
        eq->RenderFirstNumber(first);
        eq->RenderOperation(op);
        eq->RenderSecondNumber(second);
    }
};

TEST_F(EquationRendererTest, EachOperationDrawsItsWord) {
    struct Case {
        Op op;
        bool a, b;
        const char* shown;
    };
    const Case cases[] = {
        {Op::NOT, true, false, "_NOT0"},
        {Op::AND, true, false, "1AND0"},
        {Op::OR, false, true, "0O_R1"},
        {Op::XOR, true, true, "1XOR1"},
    };
    // The cases share one scene, so each starts from the last one's slots: AND must show slot 0
    // again after NOT, and XOR slot 2 after OR.
    for (const Case& c : cases) {
        Render(c.a, c.op, c.b);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(EquationRendererTest, OrDrawsItsLettersTogetherAndTheNextRollUndoesIt) {
    Render(true, Op::OR, false);
    // With slot 2 hidden, the letters sit half a step of 0.75 either side of the centre.
    EXPECT_FLOAT_EQ(Slot(1)->transform().localPosition.x, -0.375f);
    EXPECT_FLOAT_EQ(Slot(3)->transform().localPosition.x, 0.375f);
    // Both letters take slot 1's height and depth.
    EXPECT_EQ(Slot(3)->transform().localPosition, (engine::Vec3{0.375f, 0.2f, 2}));
    EXPECT_FLOAT_EQ(Slot(0)->transform().localPosition.x, -1.5f);
    EXPECT_FLOAT_EQ(Slot(4)->transform().localPosition.x, 1.5f);

    Render(false, Op::AND, true);
    EXPECT_EQ(Shown(), "0AND1");
    // Slot 1, for example, goes back from -0.375 to 1 * 0.75 - 1.5 = -0.75.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Slot(i)->transform().localPosition.x, i * 0.75f - 1.5f) << i;
    EXPECT_FLOAT_EQ(Slot(2)->transform().localPosition.y, 0.3f);
    EXPECT_FLOAT_EQ(Slot(3)->transform().localPosition.y, 0.2f);  // OR left slot 3 at slot 1's height
}

TEST_F(EquationRendererTest, DigitsTakeTheirBitColourAndLettersKeepTheirs) {
    Render(true, Op::XOR, false);
    EXPECT_EQ(Slot(0)->color, eq->colorOne);
    EXPECT_EQ(Slot(4)->color, eq->colorZero);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Slot(i)->color, letterTint);
    EXPECT_EQ(eq->colorZero, engine::Color::RGB8(0, 213, 237));
    EXPECT_EQ(eq->colorOne, engine::Color::RGB8(255, 111, 168));
}

TEST_F(EquationRendererTest, AbleEquationHidesAndShowsEverySlot) {
    Render(true, Op::NOT, true);
    eq->AbleEquation(false);
    EXPECT_EQ(Shown(), "_____");
    eq->AbleEquation(true);
    EXPECT_EQ(Shown(), "1NOT1");  // slot 0 too: NOT's hiding is undone by showing all
}

TEST_F(EquationRendererTest, MissingSlotsAndGlyphsAreSkipped) {
    // Slots 2 to 4 leave the renderer's list here, yet the first digit must still be drawn and no
    // error logged.
    eq->spriteRenderers.resize(2);
    eq->sprites.resize(3);  // no letter glyphs past "A"
    Render(true, Op::XOR, true);
    EXPECT_EQ(Slot(1)->sprite, nullptr);
    EXPECT_EQ(Slot(0)->sprite->name, "1");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gctest
