// The "tiles" scene section: the grid as the renderer reads it, cells merged into few static boxes,
// one-way runs as objects centred on their box, and the mistakes it refuses with file:line.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/data/DataError.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TileMap.h"

using namespace engine;

namespace {

// Helpers for the tests below: Tiles wraps rows of cells in a "tiles" section with a fixed legend
// and loads it, and Blocks then lists the objects the section made.
class TileMapTest : public gctest::PhysicsFixture {
protected:
    // '#' and 'X' share the Ground layer and differ only in art, so a test can tell merging by
    // layer from merging by art. '.' is missing from the legend, yet it loads as an empty cell.
    void Tiles(const std::string& rows, const std::string& origin = "[0, 0]") {
        std::string text = "tiles:\n  origin: " + origin +
                           "\n  legend:\n"
                           "    '#': {layer: Ground, art: tiles/ground}\n"
                           "    'X': {layer: Ground, art: tiles/cracked}\n"
                           "    '|': {layer: Wall}\n"
                           "    '=': {layer: Platform, oneWay: true, art: tiles/platform}\n"
                           "  rows: |\n";
        // Each row is indented by four spaces to sit inside the "rows: |" block. The last row
        // needs no newline: for "#.\n##" the starts are 0 and 3, then end becomes 5 and start 6,
        // which ends the loop.
        for (size_t start = 0; start < rows.size();) {
            size_t end = rows.find('\n', start);
            if (end == std::string::npos) end = rows.size();
            text += "    " + rows.substr(start, end - start) + "\n";
            start = end + 1;
        }
        LoadSceneText(text);
    }
    // Call it after Tiles, since the result of Find is used unchecked. The pointers are borrowed
    // from the map's children and last only as long as those do. A map of empty cells still has
    // its object, just without children.
    std::vector<SceneObject*> Blocks() {
        std::vector<SceneObject*> out;
        for (auto& ch : Find("TileMap")->children()) out.push_back(ch.get());
        return out;
    }
};

// The name becomes part of the test's name, so it must be unique within the table and hold only
// letters, digits or underscores.
struct MergeCase {
    const char* name;
    const char* rows;
    int colliders;
};

class MergeTable : public TileMapTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTable, CellsMergeIntoFewBoxes) {
    Tiles(GetParam().rows);
    // Counting both the child objects and the physics colliders catches a block without a collider
    // as well as a collider registered twice.
    EXPECT_EQ(static_cast<int>(Blocks().size()), GetParam().colliders);
    EXPECT_EQ(physics().colliderCount(), GetParam().colliders);
}

// Solid cells merge both ways, so Block3x3 is one box, while one-way cells merge only along a row,
// so two stacked rows stay two. WallsAndFloor gives two walls of 1x2 and a floor of 4x1, three
// boxes in all.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MergeTable,
    ::testing::Values(MergeCase{"Floor10", "##########", 1},
                      MergeCase{"LShape", "#.\n#.\n##", 2},
                      MergeCase{"Block3x3", "###\n###\n###", 1},
                      MergeCase{"Gap", "##.##", 2},
                      MergeCase{"ArtDoesNotSplit", "##XX##", 1},
                      MergeCase{"LayersSplit", "##||##", 3},
                      MergeCase{"WallsAndFloor", "|..|\n|..|\n####", 3},
                      MergeCase{"StackedPlatformsStayRuns", "===\n===", 2},
                      MergeCase{"Empty", "....", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileMapTest, GridCountsRowsFromTheBottomAndPlacesBoxesFromTheOrigin) {
    Tiles("|....\n|.==.\n#####", "[-2, 3]");
    auto* map = Get<TileMap>("TileMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 5);
    EXPECT_EQ(map->height, 3);
    EXPECT_EQ(map->Cell(0, 0), '#');  // bottom-left
    EXPECT_EQ(map->Cell(0, 2), '|');  // the first text row is the top
    EXPECT_EQ(map->Cell(2, 1), '=');
    EXPECT_EQ(map->Cell(4, 2), '.');
    EXPECT_EQ(map->legend.at('=').art, "tiles/platform");
    // Columns run from 0 to 4, so 5 is the first one outside. Such a read returns a null character
    // and logs a warning, which the next check looks for.
    EXPECT_EQ(map->Cell(5, 0), '\0');
    EXPECT_TRUE(Logged("outside the 5x3 grid", LogLevel::Warning));

    // The floor spans [-2, 3] .. [3, 4] in world units.
    Bounds floor = Find("Ground_0")->GetComponent<BoxCollider>()->bounds();
    // The origin is the bottom-left corner of cell (0, 0), not its centre. Five cells of one unit
    // from x = -2 end at 3, and the bottom row from y = 3 ends at 4.
    EXPECT_NEAR(floor.min().x, -2, 1e-5f);
    EXPECT_NEAR(floor.min().y, 3, 1e-5f);
    EXPECT_NEAR(floor.max().x, 3, 1e-5f);
    EXPECT_NEAR(floor.max().y, 4, 1e-5f);
    EXPECT_EQ(Find("Ground_0")->layer(), Layer("Ground"));
}

TEST_F(TileMapTest, OneWayRunsAreObjectsOnThePlatformLayerCentredOnTheirBox) {
    Tiles("==..===\n.......\n#######");
    std::vector<SceneObject*> platforms;
    for (SceneObject* o : Blocks())
        if (o->layer() == Layer("Platform")) platforms.push_back(o);
    // An assert, not an expect, because the checks at the end index both platforms.
    ASSERT_EQ(platforms.size(), 2u);
    for (SceneObject* p : platforms) {
        auto* box = p->GetComponent<BoxCollider>();
        EXPECT_TRUE(box->oneWay);
        // The object itself stands at the middle of the run, so the box needs no offset.
        EXPECT_EQ(box->offset, (Vec2{0, 0}));
        Vec2 centre = box->bounds().center;
        EXPECT_NEAR(p->transform.position().x, centre.x, 1e-5f);
        EXPECT_NEAR(p->transform.position().y, centre.y, 1e-5f);
        // The platforms are in the top text row, which is grid row 2 and spans y from 2 to 3.
        EXPECT_NEAR(centre.y, 2.5f, 1e-5f);
    }
    // Relies on the children coming left to right. The first run covers columns 0 and 1, x from 0
    // to 2, centre 1; the second covers columns 4 to 6, x from 4 to 7, centre 5.5.
    EXPECT_NEAR(platforms[0]->transform.position().x, 1, 1e-5f);
    EXPECT_NEAR(platforms[1]->transform.position().x, 5.5f, 1e-5f);
}

struct BadCase {
    const char* name;
    const char* section;
    const char* message;  // "Inline:LINE:COL: text" start
};

class BadTiles : public TileMapTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTiles, RefusedWithFileAndLine) {
    try {
        LoadSceneText(GetParam().section);
        // Reached only if the load did not throw; it fails the test and returns.
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The position is that of the offending key or value, but a bad tile in a text block gets column 1
// of its line and one in a list gets the start of its quoted string. The text in brackets then
// finds the cell, counting rows from the top and from 1, unlike Cell.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadTiles,
    ::testing::Values(
        BadCase{"UnknownTile", "tiles:\n  legend: {'#': {layer: Ground}}\n  rows: |\n    ##\n    #?\n", "Inline:5:1: tile '?' is not in the legend (column 2 of row 2)"},
        BadCase{"UnknownTileInList", "tiles:\n  legend: {'#': {layer: Ground}}\n  rows:\n    - '##'\n    - '#@'\n", "Inline:5:7: tile '@' is not in the legend (column 2 of row 2)"},
        BadCase{"LongKey", "tiles:\n  legend:\n    '##': {layer: Ground}\n  rows: '#'\n", "Inline:3:5: a legend key is one character"},
        BadCase{"UnknownLayer", "tiles:\n  legend:\n    '#': {layer: Lava}\n  rows: '#'\n", "Inline:3:18: unknown layer 'Lava'"},
        BadCase{"UnknownField", "tiles:\n  legend:\n    '#': {layer: Ground, solid: true}\n  rows: '#'\n", "Inline:3:26: unknown legend field 'solid'"},
        BadCase{"UnknownKey", "tiles:\n  legend: {}\n  colums: 3\n", "Inline:3:3: unknown tiles key 'colums'"},
        BadCase{"NoLegend", "tiles:\n  rows: '#'\n", "needs a 'legend'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
