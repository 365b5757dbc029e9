// The camera as a player sees it move: following with dead zone and damping, confined to the level,
// switching between virtual cameras by priority with a blend, shaking, and the before-render notification.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/Screen.h"
#include "engine/tiles/TileMap.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using engine::Camera;
using engine::Vec2;
using engine::VirtualCamera;

// Loads small scenes with a camera section, moves their Hero object, runs frames and compares
// where the main camera ends up. LoadWithCamera builds such a scene and runs one frame, so the
// test that follows starts from a camera already in place. A change to the hero or to a camera
// field shows only after another frame, which is why frames run between a change and its check.
// Where an exact place is expected after a move, damping is 0, so one frame is enough to arrive.
class CameraTest : public EngineFixture {
protected:
    Camera* cam() { return Camera::main(); }
    Vec2 camPos() { return cam()->position(); }
    engine::SceneObject* hero() { return Find("Hero"); }
    // The camera text is a YAML flow mapping. Extra objects are appended to the list that holds
    // Hero, so they must be indented by two spaces to stay in it.
    void LoadWithCamera(const std::string& cameraYaml, const std::string& extraObjects = "") {
        LoadSceneText("camera: " + cameraYaml + "\nobjects:\n  - {name: Hero, position: [0, 0]}\n" + extraObjects);
        Frames(1);
    }
};

TEST_F(CameraTest, SceneSectionMakesAMainCameraFollowingTheNamedObject) {
    LoadWithCamera("{size: 7, follow: Hero, damping: 0}");
    ASSERT_NE(cam(), nullptr);
    EXPECT_EQ(cam()->sceneObject().name, "Main Camera");
    EXPECT_FLOAT_EQ(cam()->orthographicSize, 7);
    auto* vc = cam()->GetComponent<VirtualCamera>();
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->follow.get(), hero());
    hero()->transform.SetPosition(Vec2{3, 2});
    Frames(1);
    EXPECT_EQ(camPos(), (Vec2{3, 2}));
}

TEST_F(CameraTest, SceneSectionRefusesUnknownKeysAndMissingTargets) {
    EXPECT_THROW(LoadSceneText("camera: {size: 7, folow: Hero}\nobjects: []\n"), engine::DataError);
    EXPECT_THROW(LoadSceneText("camera: {size: 7, follow: Nobody}\nobjects: []\n"), engine::DataError);
    EXPECT_THROW(LoadSceneText("camera: {size: 0}\nobjects: []\n"), engine::DataError);
    EXPECT_THROW(LoadSceneText("camera: {size: 7, components: [NoSuchThing]}\nobjects: []\n"), engine::DataError);
    EXPECT_THROW(LoadSceneText("camera: {size: 7, components: [{CameraNoise: {gain: 1}}]}\nobjects: []\n"),
                 engine::DataError);
}

TEST_F(CameraTest, DeadZoneHoldsTheCameraUntilTheTargetLeavesIt) {
    // The zone is given as full width and height, so it reaches 1 unit to either side of the
    // camera and 0.5 up and down.
    LoadWithCamera("{size: 5, follow: Hero, damping: 0, deadZone: [2, 1]}");
    struct Step {
        Vec2 hero, expectedCamera;
        const char* why;
    };
    // The steps build on each other: each starts where the last one left the camera. Hero at x 3
    // pulls it to 3 - 1 = 2; hero at 2.5 is then within 1 to 3 and moves nothing; hero at y -2
    // pulls it to -2 + 0.5 = -1.5.
    const Step steps[] = {
        {{0.9f, 0.4f}, {0, 0}, "inside the zone: still"},
        {{3, 0}, {2, 0}, "right of it: the target sits on the zone's right edge"},
        {{2.5f, 0}, {2, 0}, "back inside: still"},
        {{2, -2}, {2, -1.5f}, "below it"},
        {{-5, -1.5f}, {-4, -1.5f}, "far left"},
    };
    for (auto& s : steps) {
        hero()->transform.SetPosition(s.hero);
        Frames(1);
        EXPECT_NEAR(camPos().x, s.expectedCamera.x, 1e-4f) << s.why;
        EXPECT_NEAR(camPos().y, s.expectedCamera.y, 1e-4f) << s.why;
    }
}

TEST_F(CameraTest, DampingCoversNinetyNinePercentOfTheGapInItsTime) {
    LoadWithCamera("{size: 5, follow: Hero, damping: 0.5}");
    hero()->transform.SetPosition(Vec2{10, 0});
    Frames(1);
    // One frame of 1/60 s leaves 0.01^(1/30), about 0.86, of the gap of 10, which puts the camera
    // near 1.4.
    EXPECT_GT(camPos().x, 0.f);
    EXPECT_LT(camPos().x, 2.f);
    Seconds(0.5f);
    EXPECT_NEAR(camPos().x, 9.9f, 0.02f);
    // Paused: the camera holds still.
    engine::Time::SetTimeScale(0);
    Vec2 held = camPos();
    // Part of the gap is still open here, so a camera that moved on real time would creep and
    // break the exact comparison.
    Frames(10);
    EXPECT_EQ(camPos(), held);
    engine::Time::SetTimeScale(1);
}

TEST_F(CameraTest, ConfinerKeepsTheViewInsideTheBounds) {
    // Size 5 at 16:9 shows 17.78 x 10 units.
    LoadWithCamera("{size: 5, follow: Hero, damping: 0, confiner: [0, 0, 40, 12]}");
    struct Case {
        Vec2 hero, expected;
    };
    const float halfW = 5.f * 1280.f / 720.f;
    // With the hero far outside, the edge of the view lies on the bounds: x stops at 0 + 8.89 or
    // 40 - 8.89, y at 0 + 5 or 12 - 5.
    const Case cases[] = {
        {{20, 6}, {20, 6}},
        {{-10, -10}, {halfW, 5}},
        {{100, 100}, {40 - halfW, 7}},
    };
    for (auto& c : cases) {
        hero()->transform.SetPosition(c.hero);
        Frames(1);
        EXPECT_NEAR(camPos().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(camPos().y, c.expected.y, 1e-3f);
    }
    // Bounds narrower than the view: centred on them.
    cam()->GetComponent<VirtualCamera>()->confinerMax = {10, 12};
    // Hero still stands at (100, 100) from the last case, so 5 can come only from the middle of 0
    // to 10.
    Frames(1);
    EXPECT_NEAR(camPos().x, 5.f, 1e-3f);
}

TEST_F(CameraTest, ConfinedToTheLevelFromTheFrameItsTileMapChanges) {
    // A 40 x 12 level from the origin; the view at size 5 is 17.8 x 10 units, so at x 1 it is held at halfW.
    std::string rows;
    for (int r = 0; r < 12; ++r) rows += "    " + std::string(40, r == 11 ? '#' : '.') + "\n";
    LoadSceneText("camera: {size: 5, follow: Hero, damping: 0}\ntiles:\n  legend: {'#': {layer: Ground}}\n  rows: |\n" +
                  rows + "objects:\n  - {name: Hero, position: [1, 6]}\n");
    Frames(1);
    const float halfW = 5.f * 1280.f / 720.f;
    EXPECT_NEAR(camPos().x, halfW, 1e-3f);

    auto* map = Get<engine::TileMap>("TileMap");
    map->SetEnabled(false);
    Frames(1);
    EXPECT_NEAR(camPos().x, 1, 1e-3f) << "a disabled map no longer holds the view";

    rt().Destroy(&map->sceneObject());
    // Deletion waits for the end of the frame, so this frame lets the old map go before the next
    // one is made.
    Frames(1);
    auto* next = rt().CreateObject("NextRoom")->AddComponent<engine::TileMap>();
    next->SetRows(std::vector<std::string>(12, std::string(40, '.')));
    Frames(1);
    EXPECT_NEAR(camPos().x, halfW, 1e-3f) << "a map that appears holds the view the next frame";
}

TEST_F(CameraTest, HigherPriorityTakesOverWithAHalfSecondBlend) {
    LoadWithCamera(
        "{size: 5, follow: Hero, damping: 0}",
        "  - {name: BossCam, position: [10, 0], components: [VirtualCamera: {priority: 1, orthographicSize: 8}]}\n");
    auto* boss = Get<VirtualCamera>("BossCam");
    auto* director = rt().GetSystem<engine::CameraDirector>();
    EXPECT_EQ(director->live(), cam()->GetComponent<VirtualCamera>());
    EXPECT_EQ(camPos(), (Vec2{0, 0}));
    boss->priority = 20;  // what a dialog's camera line does
    Frames(1);
    EXPECT_EQ(director->live(), boss);
    EXPECT_TRUE(director->blending());
    // With the frame run above this makes 15 of the blend's 30 frames. The wide limits leave the
    // easing curve open.
    Frames(14);  // a quarter second in
    EXPECT_GT(camPos().x, 1.f);
    EXPECT_LT(camPos().x, 9.f);
    EXPECT_GT(cam()->orthographicSize, 5.f);
    Frames(15);
    EXPECT_FALSE(director->blending());
    EXPECT_NEAR(camPos().x, 10.f, 1e-4f);
    EXPECT_FLOAT_EQ(cam()->orthographicSize, 8.f);
    // Disabling the boss camera hands back to the follow camera.
    boss->SetEnabled(false);
    Seconds(0.5f);
    EXPECT_NEAR(camPos().x, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(cam()->orthographicSize, 5.f);
}

TEST_F(CameraTest, LensSizeChangesReachTheCamera) {
    LoadWithCamera("{size: 5, follow: Hero}");
    cam()->GetComponent<VirtualCamera>()->orthographicSize = 8;
    Frames(1);
    EXPECT_FLOAT_EQ(cam()->orthographicSize, 8);
}

TEST_F(CameraTest, NoiseShakesAtGainAndStopsExactlyAtZero) {
    LoadWithCamera("{size: 5, follow: Hero, damping: 0}");
    auto* noise = cam()->GetComponent<engine::CameraNoise>();
    ASSERT_NE(noise, nullptr);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0) << "the level camera starts still";
    Frames(30);
    EXPECT_EQ(camPos(), (Vec2{0, 0}));
    noise->amplitudeGain = 2;
    float biggest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        biggest = std::max(biggest, camPos().Length());
        EXPECT_LE(camPos().Length(), 2 * noise->amplitude * 1.5f);
    }
    // Without a lower limit, a camera that did not shake at all would pass the check in the loop.
    EXPECT_GT(biggest, 0.1f);
    noise->amplitudeGain = 0;
    Frames(1);
    // The shake must sit on top of the followed position: an offset that was left behind or faded
    // out slowly would fail here.
    EXPECT_EQ(camPos(), (Vec2{0, 0}));
}

TEST_F(CameraTest, BeforeRenderFiresEveryFrameAfterTheCameraMoved) {
    LoadWithCamera("{size: 5, follow: Hero, damping: 0}");
    auto* director = rt().GetSystem<engine::CameraDirector>();
    std::vector<float> seen;
    // Subscribed after the frame that LoadWithCamera runs, so the list starts with the first move.
    // An event raised before the camera moved would record 0, 1, 2.
    int token = director->beforeRender.Subscribe([&](Camera& c) { seen.push_back(c.position().x); });
    for (int i = 1; i <= 3; ++i) {
        hero()->transform.SetPosition(Vec2{float(i), 0});
        Frames(1);
    }
    // The lambda holds a reference to the local list, so it must be gone from the event before the
    // test returns.
    director->beforeRender.Unsubscribe(token);
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
}

TEST_F(CameraTest, WorldToScreenAndBackAtAnyAspect) {
    LoadWithCamera("{size: 5, position: [2, 1]}");
    // Ten units over 720 pixels make 72 pixels a unit. A point 5 units above the centre lands at
    // 360 - 5 * 72 = 0, as screen y grows downwards.
    EXPECT_EQ(cam()->WorldToScreen({2, 1, 0}), (Vec2{640, 360}));
    EXPECT_EQ(cam()->WorldToScreen({2, 6, 0}), (Vec2{640, 0})) << "the size is half the visible height";
    engine::Screen::SetSize(800, 800);
    EXPECT_EQ(cam()->WorldToScreen({7, 1, 0}), (Vec2{800, 400})) << "square screen: width follows";
    Vec2 back = cam()->ScreenToWorld({123, 456}).xy();
    Vec2 again = cam()->WorldToScreen({back.x, back.y, 0});
    EXPECT_NEAR(again.x, 123, 1e-3f);
    EXPECT_NEAR(again.y, 456, 1e-3f);
    engine::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace gctest
