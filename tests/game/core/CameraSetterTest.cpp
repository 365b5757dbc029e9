// Zoom and shake from scene events: the lens eases over half a second of scaled frame time, a new zoom
// starts where the last one got to, a pause holds it, and a shake is the camera noise's gain.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/timeline/Timeline.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/core/CameraSetter.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

// Drives a CameraSetter by direct calls and by timeline signals, then reads the virtual camera's
// lens, the main camera and the noise gain. LoadCamera comes first in each test, since the helpers
// look up "Main Camera". A hero at the origin, no damping and no tile confinement keep the camera
// at exactly (0, 0), so an offset can only come from the shake. The expected sizes count a frame
// as 1/60 s, which makes a half-second zoom 30 frames long.
class CameraSetterTest : public EngineFixture {
protected:
    // The components list names just CameraSetter; the tests also find a VirtualCamera and a
    // CameraNoise on this object, which come with the scene's camera entry.
    void LoadCamera(const std::string& cameraYaml =
                        "{size: 5, follow: Hero, damping: 0, confineToTiles: false, components: [CameraSetter]}") {
        LoadSceneText("camera: " + cameraYaml + "\nobjects:\n  - {name: Hero, position: [0, 0]}\n");
        Frames(1);
    }
    CameraSetter* setter() { return Get<CameraSetter>("Main Camera"); }
    float lens() { return Get<engine::VirtualCamera>("Main Camera")->orthographicSize; }
};

TEST_F(CameraSetterTest, ZoomEasesOverHalfASecondAndTheCameraFollows) {
    LoadCamera();
    ASSERT_NE(setter(), nullptr);
    setter()->SetCameraOrthographicSize(8);
    EXPECT_FLOAT_EQ(lens(), 5) << "the frame of the request has not zoomed yet";
    Frames(15);
    // 3 units in 0.5 s is 6 a second; after 15 frames (0.25 s) the lens is at 5 + 1.5 = 6.5.
    EXPECT_NEAR(lens(), 6.5f, 1e-4f);
    Frames(15);
    EXPECT_FLOAT_EQ(lens(), 8);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 8);
    EXPECT_EQ(rt().runningRoutineCount(), 0);
}

TEST_F(CameraSetterTest, ASecondZoomStartsFromTheCurrentSizeWithItsOwnRate) {
    LoadCamera();
    setter()->SetCameraOrthographicSize(8);
    Frames(15);
    setter()->SetCameraOrthographicSize(4.5f);  // 2 units in 0.5 s: 4 units a second
    Frames(15);
    // From 6.5 at 4 units a second, 0.25 s leads to 5.5. Keeping the first zoom's rate of 6 would
    // give 5.
    EXPECT_NEAR(lens(), 5.5f, 1e-4f);
    Frames(15);
    EXPECT_FLOAT_EQ(lens(), 4.5f);
    // Zero also shows that the first zoom's routine was not left running beside the second.
    EXPECT_EQ(rt().runningRoutineCount(), 0);
}

TEST_F(CameraSetterTest, ZoomHoldsWhilePaused) {
    LoadCamera();
    setter()->SetCameraOrthographicSize(8);
    Frames(15);
    engine::Time::SetTimeScale(0);
    // Sixty frames are twice the zoom's length, so a zoom on unscaled time would have finished
    // here.
    Frames(60);
    EXPECT_NEAR(lens(), 6.5f, 1e-4f);
    engine::Time::SetTimeScale(1);
    Frames(15);
    EXPECT_FLOAT_EQ(lens(), 8);
}

TEST_F(CameraSetterTest, ShakeMovesTheCameraOffItsTargetAndZeroStopsIt) {
    LoadCamera();
    setter()->SetCameraShake(2);
    EXPECT_FLOAT_EQ(Get<engine::CameraNoise>("Main Camera")->amplitudeGain, 2);
    Frames(10);
    EXPECT_NE(engine::Camera::main()->position(), (engine::Vec2{0, 0}));
    setter()->SetCameraShake(0);
    Frames(1);
    // The comparison is exact after one frame: a shake must not leave a remainder in the camera's
    // position.
    EXPECT_EQ(engine::Camera::main()->position(), (engine::Vec2{0, 0}));
}

TEST_F(CameraSetterTest, TimelineSignalsReachIt) {
    LoadCamera();
    auto* player = Find("Hero")->AddComponent<engine::TimelinePlayer>();
    player->playOnAwake = false;
    player->Play(engine::Timeline::FromText(R"(
duration: 1
tracks:
  - type: signal
    target: "@Main Camera"
    keys:
      - {at: 0.1, component: CameraSetter, operation: SetCameraOrthographicSize, arg: 7}
      - {at: 0.2, component: CameraSetter, operation: SetCameraShake, arg: 1.5}
)"));
    // The zoom signalled at 0.1 s ends at 0.6 s, so one second covers it whole.
    Seconds(1);
    EXPECT_FLOAT_EQ(lens(), 7);
    EXPECT_FLOAT_EQ(Get<engine::CameraNoise>("Main Camera")->amplitudeGain, 1.5f);
}

TEST_F(CameraSetterTest, BadRequestsLogOnceAndChangeNothing) {
    LoadCamera();
    // Zero, a negative size and zero again share one warning; it is not one per distinct value.
    for (float bad : {0.f, -3.f, 0.f}) setter()->SetCameraOrthographicSize(bad);
    Frames(40);
    EXPECT_FLOAT_EQ(lens(), 5);
    EXPECT_EQ(Messages(engine::LogLevel::Warning).size(), 1u);

    // A camera object without noise (or without a virtual camera): a shake or zoom only logs, once each.
    auto* bare = rt().CreateObject("Bare")->AddComponent<CameraSetter>();
    bare->SetCameraShake(2);
    bare->SetCameraShake(2);
    bare->SetCameraOrthographicSize(3);
    bare->SetCameraOrthographicSize(3);
    Frames(40);
    // The one from the bad sizes, plus one for the shake and one for the zoom, though each was
    // asked for twice.
    EXPECT_EQ(Messages(engine::LogLevel::Warning).size(), 3u);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gctest
