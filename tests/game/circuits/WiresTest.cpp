// Wires: the texture tiling from the length, the six fill values reaching the materials, the smoothing and
// the step gradient of a plain line, and wires a designer got wrong.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/circuits/LineRendererController.h"
#include "game/circuits/WireController.h"
#include "support/EngineFixture.h"

namespace {

// Builds one-object scenes from YAML text, runs a few frames and reads the line renderer back.
// WireScene serves the WireController tests and LineScene the LineRendererController tests; both
// splice their arguments into the text unchecked. A frame has to pass after a load or a field
// change before the results are read.
class Wires : public gctest::EngineFixture {};

// Both arguments are pasted in as they stand, so they must be valid YAML flow lists.
// wireZeroPercentage is left out on purpose of the data, which lets a test see the controller's
// own default.
std::string WireScene(const std::string& points, const std::string& materials) {
    return R"(
objects:
  - name: Wire
    components:
      - LineRenderer: {positions: )" +
           points + R"(, materials: )" + materials + R"(}
      - WireController: {singleWireLength: 8, wireOnePercentage: 0.25, wireOneColorPercentage: 0.5}
)";
}
// The order counts: the tests read index 1 as the zero wire's material and index 2 as the one
// wire's.
const char* kThree = "[materials/WireBase, materials/WireZero, materials/WireOne]";

TEST_F(Wires, TilingFollowsTheLengthAndTheFillValuesReachTheMaterials) {
    LoadSceneText(WireScene("[[0, 0], [9, 0]]", kThree));
    Frames(1);
    auto* lr = Get<engine::LineRenderer>("Wire");
    auto& mats = lr->materials;
    ASSERT_EQ(mats.size(), 3u);
    // The line is 9 long and singleWireLength is 8. The plain quotient would be 1.125, so an exact
    // 1 on all three materials rules that out.
    for (auto& m : mats) EXPECT_FLOAT_EQ(m->GetFloat("_Tiling"), 1);
    EXPECT_FLOAT_EQ(mats[2]->GetFloat("_FillingValue"), 0.25f);
    EXPECT_FLOAT_EQ(mats[2]->GetFloat("_ColorBlendValue"), 0.5f);
    // The scene gives no wireZeroPercentage, so this 1 is the controller's default and not the
    // asset's value, which is 0.
    EXPECT_FLOAT_EQ(mats[1]->GetFloat("_FillingValue"), 1);
    Get<WireController>("Wire")->wireZeroPercentage = 0.75f;
    Frames(1);
    EXPECT_FLOAT_EQ(mats[1]->GetFloat("_FillingValue"), 0.75f);
    // The line's own copies change, never the shared assets.
    std::string error;
    auto shared = engine::Assets::Load<engine::Material>("materials/WireZero", error);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FillingValue"), 0);
}

TEST_F(Wires, AWireWithTooFewMaterialsOrPointsIsSkippedWithOneWarning) {
    // Each case breaks one requirement: two points with a single material, then three materials
    // with a single point.
    for (const auto& [points, materials] :
         {std::pair{"[[0, 0], [9, 0]]", "[materials/WireBase]"}, std::pair{"[[0, 0]]", kThree}}) {
        LoadSceneText(WireScene(points, materials));
        Frames(3);
        EXPECT_FALSE(Get<engine::LineRenderer>("Wire")->enabled());
    }
    int warnings = 0;
    for (auto& m : Messages(engine::LogLevel::Warning))
        if (m.find("it is not drawn") != std::string::npos) ++warnings;
    // Both loads are counted together, one warning each. Three frames ran per scene, so a warning
    // repeated per frame would give more than 2.
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(Errors().empty());
}

std::string LineScene(int smooth, float percentage) {
    return R"(
objects:
  - name: Line
    components:
      - LineRenderer: {positions: [[0, 0], [9, 0], [9, 9]]}
      - LineRendererController: {smoothAmount: )" +
           std::to_string(smooth) + ", percentage: " + std::to_string(percentage) +
           ", baseColor: \"#ffffff\", startColor: \"#ff0000\"}\n";
}

TEST_F(Wires, SmoothingGivesEachSegmentItsPointsFromEndToEnd) {
    LoadSceneText(LineScene(10, 1));
    Frames(1);
    auto* lr = Get<engine::LineRenderer>("Line");
    // Two segments of 10 points each make 20. The corner is stored twice, as the end of the first
    // segment (9) and the start of the second (10). Ten points leave nine gaps over 9 units, so
    // index 1 lies at x = 1.
    ASSERT_EQ(lr->positionCount(), 20);
    EXPECT_EQ(lr->positions[9], (engine::Vec3{9, 0, 0}));
    EXPECT_EQ(lr->positions[10], (engine::Vec3{9, 0, 0}));
    EXPECT_EQ(lr->positions[19], (engine::Vec3{9, 9, 0}));
    EXPECT_FLOAT_EQ(lr->positions[1].x, 1);
}

TEST_F(Wires, ASmoothingBelowTwoKeepsTheLineAsAuthored) {
    LoadSceneText(LineScene(1, 1));
    Frames(1);
    auto* lr = Get<engine::LineRenderer>("Line");
    // Three authored points still become four: each of the two segments keeps both its ends, so
    // the corner appears twice here too.
    ASSERT_EQ(lr->positionCount(), 4);
    EXPECT_EQ(lr->positions[3], (engine::Vec3{9, 9, 0}));
}

TEST_F(Wires, TheStepGradientSplitsTheLineAtItsPercentage) {
    LoadSceneText(LineScene(10, 0.5f));
    Frames(1);
    auto* lr = Get<engine::LineRenderer>("Line");
    // With percentage 0.5, a sample before the middle has startColor (red) and one after it has
    // baseColor (white).
    EXPECT_EQ(lr->ColorAt(0.25f), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(lr->ColorAt(0.75f), (engine::Color{1, 1, 1, 1}));
    Get<LineRendererController>("Line")->percentage = 1;
    Frames(1);
    EXPECT_EQ(lr->ColorAt(0.99f), (engine::Color{1, 0, 0, 1}));
}

}  // namespace
