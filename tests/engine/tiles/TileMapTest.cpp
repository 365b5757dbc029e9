// The "tiles" scene section read into the level's tile data: the grid counted from the bottom, the legend,
// the level's bounds as its maps come and go, and the mistakes it refuses with file:line.
#include <gtest/gtest.h>

#include "engine/data/DataError.h"
#include "engine/tiles/LevelBounds.h"
#include "engine/tiles/TileMap.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TileMapTest : public gctest::EngineFixture {
protected:
    // Five columns and three rows from (-2, 3), so the map spans (-2, 3) to (3, 6). The dots are
    // not in the legend and still load: they are empty cells.
    const char* kSection =
        "tiles:\n  origin: [-2, 3]\n  legend:\n"
        "    '#': {layer: Ground, art: tiles/ground}\n"
        "    '|': {layer: Wall}\n"
        "    '=': {layer: Platform, oneWay: true, art: tiles/platform}\n"
        "  rows: |\n"
        "    |....\n"
        "    |.==.\n"
        "    #####\n";

    // The level's bounds as the camera asks for them; nullopt when the level has none.
    std::optional<std::pair<Vec2, Vec2>> Level() {
        Vec2 mn, mx;
        if (!rt().GetSystem<LevelBounds>()->Get(mn, mx)) return std::nullopt;
        return std::pair{mn, mx};
    }
};

// Cell takes the column first, then the row counted upwards: (2, 1) is the third character of the
// middle text row, a platform.
TEST_F(TileMapTest, GridCountsRowsFromTheBottomFromItsOrigin) {
    LoadSceneText(kSection);
    auto* map = Get<TileMap>("TileMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 5);
    EXPECT_EQ(map->height, 3);
    EXPECT_EQ(map->Cell(0, 0), '#');  // bottom-left
    EXPECT_EQ(map->Cell(0, 2), '|');  // the first text row is the top
    EXPECT_EQ(map->Cell(2, 1), '=');
    EXPECT_EQ(map->Cell(4, 2), '.');
    EXPECT_TRUE(map->Solid(0, 2));
    EXPECT_FALSE(map->Solid(4, 2));
    // Asking beyond the grid is allowed: Solid says no, and Cell returns a zero character and logs
    // a warning. Column 5 is the first one outside, as the columns run from 0 to 4.
    EXPECT_FALSE(map->Solid(-1, 0));
    EXPECT_EQ(map->legend.at('=').art, "tiles/platform");
    EXPECT_TRUE(map->legend.at('=').oneWay);
    EXPECT_EQ(map->Cell(5, 0), '\0');
    EXPECT_TRUE(Logged("outside the 5x3 grid", LogLevel::Warning));

    Vec2 mn, mx;
    ASSERT_TRUE(map->Bounds(mn, mx));
    EXPECT_EQ(mn, (Vec2{-2, 3}));
    // The upper corner is the origin plus the grid's size: -2 + 5 = 3 and 3 + 3 = 6.
    EXPECT_EQ(mx, (Vec2{3, 6}));
}

TEST_F(TileMapTest, LevelBoundsAreTheEnabledMapsTogether) {
    LoadSceneText(kSection);
    auto* map = Get<TileMap>("TileMap");
    ASSERT_EQ(Level(), (std::pair{Vec2{-2, 3}, Vec2{3, 6}}));

    map->SetEnabled(false);
    EXPECT_EQ(Level(), std::nullopt) << "a disabled map is no part of the level";
    map->SetEnabled(true);

    // A second map, added while the scene runs, widens the level; one without cells adds nothing.
    auto* annex = rt().CreateObject("Annex")->AddComponent<TileMap>();
    // Blank never gets rows. Were it counted as an empty box at its origin, it could stretch the
    // level without holding a single tile.
    rt().CreateObject("Blank")->AddComponent<TileMap>();
    annex->origin = {10, 0};
    annex->SetRows({"##"});
    // Annex covers (10, 0) to (12, 1). Joined with (-2, 3) to (3, 6) it gives the smallest box
    // around both, gap included: (-2, 0) to (12, 6).
    EXPECT_EQ(Level(), (std::pair{Vec2{-2, 0}, Vec2{12, 6}}));

    // The bounds are read before another frame runs, so the map must leave them during Destroy and
    // not at some later clean-up. From here on, map must not be used.
    rt().Destroy(&map->sceneObject());
    EXPECT_EQ(Level(), (std::pair{Vec2{10, 0}, Vec2{12, 1}})) << "a destroyed map leaves at once";
    Frames(1);
    LoadSceneText("objects: []\n");
    EXPECT_EQ(Level(), std::nullopt) << "the next scene starts without the old maps";
}

struct BadCase {
    const char* name;
    const char* section;
    const char* message;  // "Inline:LINE:COL: text" start
};

// TileMapTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadTiles : public TileMapTest, public ::testing::WithParamInterface<BadCase> {};

// Text that loads without an error reaches FAIL. An exception of another type is not caught here,
// so it fails the test too.
TEST_P(BadTiles, RefusedWithFileAndLine) {
    try {
        LoadSceneText(GetParam().section);
        FAIL() << "accepted";
    } catch (const DataError& e) {
        // A search and not an exact match, because a case may give just part of the message;
        // NoLegend names no position at all.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Positions count from 1 in the section's own text. In a block of rows the error points to the
// start of the text line, 5:1, and the message names the column within the row; in a list it
// points to the row's opening quote, 5:7.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadTiles,
    ::testing::Values(
        BadCase{"UnknownTile", "tiles:\n  legend: {'#': {layer: Ground}}\n  rows: |\n    ##\n    #?\n",
                "Inline:5:1: tile '?' is not in the legend (column 2 of row 2)"},
        BadCase{"UnknownTileInList", "tiles:\n  legend: {'#': {layer: Ground}}\n  rows:\n    - '##'\n    - '#@'\n",
                "Inline:5:7: tile '@' is not in the legend (column 2 of row 2)"},
        BadCase{"LongKey", "tiles:\n  legend:\n    '##': {layer: Ground}\n  rows: '#'\n",
                "Inline:3:5: a legend key is one character"},
        BadCase{"UnknownLayer", "tiles:\n  legend:\n    '#': {layer: Lava}\n  rows: '#'\n",
                "Inline:3:18: unknown layer 'Lava'"},
        BadCase{"UnknownField", "tiles:\n  legend:\n    '#': {layer: Ground, solid: true}\n  rows: '#'\n",
                "Inline:3:26: unknown legend field 'solid'"},
        BadCase{"UnknownKey", "tiles:\n  legend: {}\n  colums: 3\n", "Inline:3:3: unknown tiles key 'colums'"},
        BadCase{"NoLegend", "tiles:\n  rows: '#'\n", "needs a 'legend'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
