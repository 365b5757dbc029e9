// A tile map's colliders: cells merged into few static boxes placed from the map's origin, one-way runs as
// objects centred on their box.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

class TileCollidersTest : public gctest::PhysicsFixture {
protected:
    // Builds a scene holding only a tile map. A '.' is not in the legend and leaves its cell
    // empty. Two legend entries share the Ground layer but differ in art, to show which of the two
    // keeps cells apart.
    void Tiles(const std::string& rows, const std::string& origin = "[0, 0]") {
        std::string text = "tiles:\n  origin: " + origin +
                           "\n  legend:\n"
                           "    '#': {layer: Ground, art: tiles/ground}\n"
                           "    'X': {layer: Ground, art: tiles/cracked}\n"
                           "    '|': {layer: Wall}\n"
                           "    '=': {layer: Platform, oneWay: true, art: tiles/platform}\n"
                           "  rows: |\n";
        // Every row needs its own indent to stay inside the YAML block, so the text is split at
        // newlines. The last row has no newline: its end becomes the text's size, and start then
        // passes it and ends the loop.
        for (size_t start = 0; start < rows.size();) {
            size_t end = rows.find('\n', start);
            if (end == std::string::npos) end = rows.size();
            text += "    " + rows.substr(start, end - start) + "\n";
            start = end + 1;
        }
        LoadSceneText(text);
    }
    // The blocks in child order. The pointers are borrowed from the map object, which must exist
    // even when no cell is filled.
    std::vector<SceneObject*> Blocks() {
        std::vector<SceneObject*> out;
        for (auto& ch : Find("TileMap")->children()) out.push_back(ch.get());
        return out;
    }
};

struct MergeCase {
    const char* name;
    const char* rows;
    int colliders;
};

class MergeTable : public TileCollidersTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTable, CellsMergeIntoFewBoxes) {
    Tiles(GetParam().rows);
    EXPECT_EQ(static_cast<int>(Blocks().size()), GetParam().colliders);
    // Equal to the number of blocks, so each block carries one collider and the map adds none of
    // its own.
    EXPECT_EQ(physics().colliderCount(), GetParam().colliders);
}

// Solid cells merge across and down, so Block3x3 is one box, while an L needs two rectangles.
// One-way cells merge only along their row: two stacked rows stay two.
INSTANTIATE_TEST_SUITE_P(Shapes, MergeTable,
                         ::testing::Values(MergeCase{"Floor10", "##########", 1}, MergeCase{"LShape", "#.\n#.\n##", 2},
                                           MergeCase{"Block3x3", "###\n###\n###", 1}, MergeCase{"Gap", "##.##", 2},
                                           MergeCase{"ArtDoesNotSplit", "##XX##", 1},
                                           MergeCase{"LayersSplit", "##||##", 3},
                                           MergeCase{"WallsAndFloor", "|..|\n|..|\n####", 3},
                                           MergeCase{"StackedPlatformsStayRuns", "===\n===", 2},
                                           MergeCase{"Empty", "....", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileCollidersTest, BoxesArePlacedFromTheOriginOnTheirLayer) {
    // Cells are one unit wide, so five from x = -2 end at 3. The lookups below depend on blocks
    // being named by layer and number.
    Tiles("|....\n|.==.\n#####", "[-2, 3]");
    // The floor spans [-2, 3] .. [3, 4] in world units.
    Bounds floor = Find("Ground_0")->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(floor.min().x, -2, 1e-5f);
    EXPECT_NEAR(floor.min().y, 3, 1e-5f);
    EXPECT_NEAR(floor.max().x, 3, 1e-5f);
    EXPECT_NEAR(floor.max().y, 4, 1e-5f);
    EXPECT_EQ(Find("Ground_0")->layer(), Layer("Ground"));
    // The wall stands on the floor: rows count from the bottom.
    Bounds wall = Find("Wall_1")->GetComponent<BoxCollider>()->bounds();
    // The wall fills the second and third rows from the bottom: 3 + 1 = 4 up to 3 + 3 = 6.
    EXPECT_NEAR(wall.min().y, 4, 1e-5f);
    EXPECT_NEAR(wall.max().y, 6, 1e-5f);
    EXPECT_EQ(Find("Wall_1")->layer(), Layer("Wall"));
}

TEST_F(TileCollidersTest, OneWayRunsAreObjectsOnThePlatformLayerCentredOnTheirBox) {
    Tiles("==..===\n.......\n#######");
    std::vector<SceneObject*> platforms;
    for (SceneObject* o : Blocks())
        if (o->layer() == Layer("Platform")) platforms.push_back(o);
    // Stops the test here if a run is missing, since both entries are indexed below.
    ASSERT_EQ(platforms.size(), 2u);
    for (SceneObject* p : platforms) {
        auto* box = p->GetComponent<BoxCollider>();
        EXPECT_TRUE(box->oneWay);
        // The object itself sits at the centre, rather than a box shifted away from it.
        EXPECT_EQ(box->offset, (Vec2{0, 0}));
        Vec2 centre = box->bounds().center;
        EXPECT_NEAR(p->transform.position().x, centre.x, 1e-5f);
        EXPECT_NEAR(p->transform.position().y, centre.y, 1e-5f);
        EXPECT_NEAR(centre.y, 2.5f, 1e-5f);
    }
    // Runs come left to right: cells 0 to 2 centre on 1, cells 4 to 7 on 5.5.
    EXPECT_NEAR(platforms[0]->transform.position().x, 1, 1e-5f);
    EXPECT_NEAR(platforms[1]->transform.position().x, 5.5f, 1e-5f);
}

}  // namespace
