// Parallax layers as a player sees them: each follows its fraction of the camera's travel, wrapping layers
// jump by whole tiles, the vertical settings, and nothing jumps on the first frame.
#include "engine/core/SceneObject.h"
#include "game/bosses/BackgroundController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using engine::Vec3;

// The camera follows the hero without damping, so placing the hero places the camera exactly, and
// the expected layer positions can be worked out by hand.
class BackgroundControllerTest : public EngineFixture {
protected:
    // The hero starts at (10, 0), away from where the camera object is made, so a first-frame jump shows.
    void Load(const std::string& layers, const std::string& extra = "") {
        LoadSceneText(
            "camera: {size: 5, follow: Hero, damping: 0}\n"
            "objects:\n"
            "  - {name: Hero, position: [10, 0]}\n"
            "  - {name: Near, position: [3, 3, 2]}\n"
            "  - {name: Far, position: [-4, 1, 5]}\n"
            "  - name: Backdrop\n"
            "    components:\n"
            "      - BackgroundController: {" +
            extra + "backgroundObjects: [" + layers + "]}\n");
        Frames(1);
    }
    // The offsets count from the hero's start at (10, 0), not from the last call, so successive
    // moves do not add up.
    void MoveCamera(float dx, float dy) {
        Find("Hero")->transform.SetPosition(engine::Vec2{10 + dx, dy});
        Frames(1);
    }
    Vec3 At(const char* name) { return Find(name)->transform.position(); }
};

TEST_F(BackgroundControllerTest, LayersFollowTheirFractionOfTheCameraTravel) {
    struct Case {
        float m;
        Vec3 expected;
    };
    // The layer moves by the camera's travel times m. At m 0.5 a travel of (12, 4) takes Near from
    // (3, 3) to (9, 5); z never changes.
    for (Case c : {Case{0, {3, 3, 2}}, Case{1, {15, 7, 2}}, Case{0.5f, {9, 5, 2}}}) {
        Load("{objectTransform: {ref: Near}, offsetMultiplier: " + std::to_string(c.m) + "}");
        EXPECT_EQ(At("Near"), (Vec3{3, 3, 2})) << "first frame, m " << c.m;
        MoveCamera(12, 4);
        EXPECT_EQ(At("Near"), c.expected) << "m " << c.m;
    }
}

TEST_F(BackgroundControllerTest, AWrappingLayerJumpsByWholeTiles) {
    Load(
        "{objectTransform: {ref: Far}, offsetMultiplier: 0, warpAround: true, warpAroundSizeX: 20, warpAroundSizeY: "
        "3}");
    struct Step {
        float dx, dy;
        Vec3 expected;
    };
    // With m 0 only whole tiles move the layer, rounded toward zero. A travel of 45 holds two
    // tiles of 20, so x goes from -4 to 36; 59 is still two and 60 makes three, giving 56. At -45
    // it is -4 - 40 = -44, and 7 up holds two tiles of 3, so y is 1 + 6 = 7.
    for (Step s : {Step{45, 0, {36, 1, 5}}, Step{59, 0, {36, 1, 5}}, Step{60, 0, {56, 1, 5}}, Step{-45, 7, {-44, 7, 5}},
                   Step{19.9f, -2.9f, {-4, 1, 5}}}) {
        MoveCamera(s.dx, s.dy);
        EXPECT_NEAR(At("Far").x, s.expected.x, 1e-3f) << s.dx;
        EXPECT_NEAR(At("Far").y, s.expected.y, 1e-3f) << s.dy;
        EXPECT_EQ(At("Far").z, 5.f);
    }
    // Half-way tiles of a layer that follows half the travel: the camera gains 10 on it every 20.
    Load(
        "{objectTransform: {ref: Near}, offsetMultiplier: 0.5, warpAround: true, warpAroundSizeX: 4, warpAroundSizeY: "
        "4}");
    MoveCamera(20, 0);
    // The layer follows 10 of the 20, and the camera gains the other 10. That holds two whole
    // tiles of 4, so 8 is added and the remaining 2 wait for the next jump.
    EXPECT_NEAR(At("Near").x, 3 + 10 + 8, 1e-3f);
}

TEST_F(BackgroundControllerTest, GlobalVerticalMultiplier) {
    struct Case {
        float global;
        float expectedY;
    };
    // The global value blends the vertical fraction between following the camera fully at 0 and
    // the layer's own 0.25 at 1. At 0.5 the fraction is 0.625, and 4 * 0.625 = 2.5.
    for (Case c : {Case{0, 3 + 4}, Case{1, 3 + 1}, Case{0.5f, 3 + 2.5f}}) {
        Load("{objectTransform: {ref: Near}, offsetMultiplier: 0.25}",
             "useGlobalYOffsetMultiplier: true, globalYOffsetMultiplier: " + std::to_string(c.global) + ", ");
        MoveCamera(8, 4);
        EXPECT_NEAR(At("Near").x, 3 + 2, 1e-4f) << "x keeps the layer's own fraction";
        EXPECT_NEAR(At("Near").y, c.expectedY, 1e-4f) << "global " << c.global;
    }
}

TEST_F(BackgroundControllerTest, ATileSizeOfZeroIsRefusedAndThatAxisDoesNotWrap) {
    Load(
        "{objectTransform: {ref: Far}, offsetMultiplier: 0, warpAround: true, warpAroundSizeX: 0, warpAroundSizeY: 2}, "
        "{offsetMultiplier: 1}");
    EXPECT_EQ(Messages(engine::LogLevel::Warning).size(), 2u) << "the zero tile and the layer with no object";
    // Only y wraps: a travel of 5 holds two tiles of 2, so Far goes from 1 to 5, while x stays at
    // -4 despite the 45.
    MoveCamera(45, 5);
    EXPECT_NEAR(At("Far").x, -4, 1e-4f);
    EXPECT_NEAR(At("Far").y, 5, 1e-4f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BackgroundControllerTest, WithoutACameraItLogsAndLeavesTheLayersAlone) {
    // Written out instead of using Load, because Load always declares a camera.
    LoadSceneText(
        "objects:\n  - {name: Near, position: [3, 3]}\n"
        "  - {name: Backdrop, components: [{BackgroundController: {backgroundObjects: [{objectTransform: {ref: Near}, "
        "offsetMultiplier: 1}]}}]}\n");
    Frames(5);
    EXPECT_TRUE(Logged("no main camera", engine::LogLevel::Warning));
    EXPECT_EQ(At("Near"), (Vec3{3, 3, 0}));
}

}  // namespace
}  // namespace gctest
