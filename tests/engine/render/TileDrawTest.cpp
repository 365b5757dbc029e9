// Tile layers: each cell drawn with its legend's art, one world unit per cell; the camera keeps inside them.
#include "ArtFixture.h"
#include "engine/camera/Camera.h"

namespace gctest {
namespace {

class TileDrawTest : public ArtFixture {
protected:
    // The base fixture is set up before the art is written, and both come before a test loads a
    // scene that names solid/red and the other pictures.
    void SetUp() override {
        ArtFixture::SetUp();
        WriteBasicArt();
    }
};

// Four columns by three rows from (-2, -1) cover x -2 to 2 and y -1 to 2. The last text row is the
// lowest, so the wall at the start of the middle row fills x -2 to -1, y 0 to 1.
const char* kTiles = R"(
tiles:
  origin: [-2, -1]
  legend:
    '#': {layer: Ground, art: solid/red}
    '=': {layer: Platform, oneWay: true, art: solid/blue}
    '|': {layer: Wall}
  rows: |
    ..==
    |...
    ####
)";

// Each probe is the middle of a cell, half a unit from its edges, so rounding at a border cannot
// change the colour read.
TEST_F(TileDrawTest, CellsDrawTheirLegendArtAtOneUnitEach) {
    LoadSceneText(std::string(kCamera) + kTiles + "objects: []\n");
    Frames(1);
    // Bottom row (y -1..0) is ground from x -2 to 2; the top row has platforms at x 0..2.
    EXPECT_TRUE(Near(PixelAt(-1.5f, -0.5f), kRed));
    EXPECT_TRUE(Near(PixelAt(1.5f, -0.5f), kRed));
    EXPECT_TRUE(Near(PixelAt(2.5f, -0.5f), kBlack)) << "past the map";
    EXPECT_TRUE(Near(PixelAt(0.5f, 1.5f), kBlue));
    EXPECT_TRUE(Near(PixelAt(-0.5f, 1.5f), kBlack)) << "an empty cell";
    EXPECT_TRUE(Near(PixelAt(-1.5f, 0.5f), kBlack)) << "a wall without art collides but draws nothing";
}

// Hero gives no sortingOrder and must cover its red tile; Backdrop at -10 must vanish behind the
// tile it shares a place with.
TEST_F(TileDrawTest, SpritesAtTheSameOrderDrawOverTilesAndBackdropsBelowThem) {
    LoadSceneText(std::string(kCamera) + kTiles + R"(
objects:
  - {name: Hero, position: [-1.5, -0.5], components: [SpriteRenderer: {sprite: solid/white}]}
  - {name: Backdrop, position: [1.5, -0.5], components: [SpriteRenderer: {sprite: solid/white, sortingOrder: -10}]}
)");
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(-1.5f, -0.5f), kWhite));
    EXPECT_TRUE(Near(PixelAt(1.5f, -0.5f), kRed));
}

// The scan stays 0.1 units inside the map and within its lower row of tiles, so a black pixel
// there can only be a gap between columns. It reads every x, because a seam may be one pixel wide,
// but only every seventh y, because such a seam runs down the whole tile.
TEST_F(TileDrawTest, NeighbouringTilesLeaveNoSeamAtAnyZoomOrCameraOffset) {
    // 720 / 14 = 51.43 pixels a unit and a camera off the pixel grid: every tile edge falls between pixels.
    for (const char* position : {"[0, 0]", "[0.37, 0.21]", "[-0.113, 0.49]"}) {
        SCOPED_TRACE(position);
        // confineToTiles is off because the map is only 16 x 2 units, smaller than the view, and
        // the camera must keep the exact offset under test.
        LoadSceneText(std::string("camera: {size: 7, position: ") + position +
                      ", background: '#000000', confineToTiles: false}\n" +
                      "tiles:\n  origin: [-8, -1]\n  legend:\n    '#': {layer: Ground, art: solid/red}\n  rows: |\n"
                      "    ################\n    ################\n" +
                      "objects: []\n");
        Frames(1);
        rs().DrawFrame();
        engine::Camera* cam = engine::Camera::main();
        engine::Vec2 left = cam->WorldToScreen({-7.9f, -0.1f, 0}), right = cam->WorldToScreen({7.9f, -0.1f, 0});
        engine::Vec2 low = cam->WorldToScreen({0, -0.9f, 0});
        int gaps = 0;
        for (int y = static_cast<int>(left.y); y <= static_cast<int>(low.y); y += 7)
            for (int x = static_cast<int>(left.x); x <= static_cast<int>(right.x); ++x)
                gaps += Near(rs().ReadPixel(x, y), kBlack);
        EXPECT_EQ(gaps, 0) << "background pixels between tiles";
    }
}

TEST_F(TileDrawTest, FollowCameraStaysInsideTheTileMap) {
    // A 40 x 12 level; the view at size 5 is 17.8 x 10 units.
    std::string rows;
    // The first text row is the top one, so the ground lies at the top and the eleven rows below
    // are empty. They still count towards the map's size: the camera is held off y 0, which only
    // empty cells touch.
    for (int r = 0; r < 12; ++r) rows += "    " + std::string(40, r == 0 ? '#' : '.') + "\n";
    LoadSceneText(
        "camera: {size: 5, follow: Hero, damping: 0}\ntiles:\n  origin: [0, 0]\n  legend:\n    '#': {layer: Ground, "
        "art: solid/red}\n  rows: |\n" +
        rows + "objects:\n  - {name: Hero, position: [1, 1]}\n");
    Frames(1);
    auto* cam = engine::Camera::main();
    // Half the view's width is 5 * 1280 / 720 = 8.89. Centred on Hero at x 1 the view would reach
    // to -7.89, so the camera is held at 8.89, and at y 5 for the same reason.
    const float halfW = 5.f * 1280.f / 720.f;
    EXPECT_NEAR(cam->position().x, halfW, 1e-3f);
    EXPECT_NEAR(cam->position().y, 5.f, 1e-3f);
    // (20, 6) lies within the camera's range, x 8.89 to 31.11 and y 5 to 7, so nothing holds it
    // back. With damping 0 it arrives in a single frame.
    Find("Hero")->transform.SetPosition(engine::Vec2{20, 6});
    Frames(1);
    EXPECT_NEAR(cam->position().x, 20.f, 1e-3f);
    EXPECT_NEAR(cam->position().y, 6.f, 1e-3f);
}

}  // namespace
}  // namespace gctest
