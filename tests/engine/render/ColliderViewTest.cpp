// The collider view: physics shapes outlined over the frame only while collider display is on.
#include "ArtFixture.h"

namespace gctest {
namespace {

const engine::Color kStaticGreen{0.3f, 1, 0.3f}, kMovingCyan{0.2f, 0.9f, 1}, kTriggerYellow{1, 0.9f, 0.2f};

// A wall box with its right edge at x 1, a weightless moving box with its top at y 3, a trigger circle
// reaching x -4.
const char* kShapes = R"(
objects:
  - name: Wall
    components: [{BoxCollider: {size: [2, 2]}}]
  - name: Mover
    position: [3, 2]
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [2, 2]}}]
  - name: Zone
    position: [-3, 0]
    components: [{CircleCollider: {radius: 1, isTrigger: true}}]
)";

class ColliderViewTest : public ArtFixture {
protected:
    void SetUp() override {
        ArtFixture::SetUp();
        LoadSceneText(std::string(kCamera) + kShapes);
        Frames(1);
    }
    /// Whether `colour` is drawn within a pixel of a world point (lines are 2 px wide, vertices rasterise
    /// to either side).
    bool DrawnNear(float wx, float wy, engine::Color colour) {
        rs().DrawFrame();
        const float ppu = 720.f / (2 * 5.f);
        const int px = static_cast<int>(640 + wx * ppu), py = static_cast<int>(360 - wy * ppu);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Near(rs().ReadPixel(px + dx, py + dy), colour, 0.05f)) return true;
        return false;
    }
};

TEST_F(ColliderViewTest, OutlinesEachKindInItsColourOnlyWhileShown) {
    struct Edge {
        const char* what;
        float x, y;
        engine::Color colour;
    };
    const Edge edges[] = {
        {"static box, right edge", 1, 0, kStaticGreen},
        {"moving box, top edge", 3, 3, kMovingCyan},
        {"trigger circle, leftmost point", -4, 0, kTriggerYellow},
    };
    rs().showColliders = true;
    for (const Edge& e : edges) EXPECT_TRUE(DrawnNear(e.x, e.y, e.colour)) << e.what;
    EXPECT_TRUE(Near(PixelAt(0, 0), kBlack)) << "shapes are outlined, not filled";
    rs().showColliders = false;
    for (const Edge& e : edges) EXPECT_FALSE(DrawnNear(e.x, e.y, e.colour)) << e.what << " drawn while hidden";
}

TEST_F(ColliderViewTest, IsAddedOnceHoweverManyScenesLoad) {
    // A second pass would draw the same pixels again, so count what the context draws instead.
    rs().DrawFrame();
    int hidden = rs().context().drawCalls();
    rs().showColliders = true;
    rs().DrawFrame();
    int once = rs().context().drawCalls();
    ASSERT_GT(once, hidden);
    LoadSceneText(std::string(kCamera) + kShapes);
    Frames(2);
    rs().DrawFrame();
    EXPECT_EQ(rs().context().drawCalls(), once);
}

}  // namespace
}  // namespace gctest
