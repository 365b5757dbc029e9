// The splash scene against the house advertising network in each of its modes: which of skip, time-over and
// the ten-second countdown moves on to the title, that it happens once, and the log lines a network's
// answers leave. Frames are 1/60 s of game and real time (the virtual clock).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/data/Scenes.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ads/AdSystem.h"
#include "engine/platform/ads/HouseAdView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"
#include "game/ads/AdManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The media key is one repeated letter with a different four-character tail, 64 characters in all.
// TheAccountKeyNeverReachesTheLog depends on that shape: it searches the log for a run of the
// letter and for the masked tail.
constexpr const char* kAccount = R"(
account: {mediaId: "1234567", mediaName: Gatecrash, channel: test, clientId: abcdefghij01234567,
          mediaKey: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaasEcr}
)";
// HouseAd is not declared here, so View() finds nothing until the advertisement is put up at run
// time.
constexpr const char* kSplash = R"(
scene: Splash
objects:
  - name: Splash
    components: [{AdManager: {}}]
)";
constexpr int kFramesPerSecond = 60;

// An environment lookup that finds nothing, so variables set on the machine running the tests
// cannot change the parsed settings.
const char* NoEnv(const char*) { return nullptr; }

class Splash : public gctest::EngineFixture {
protected:
    // The order matters: the build list and the settings must be in place before LoadSceneText,
    // because the AdManager in the scene starts working against them in the first frames.
    void Open(ads::HouseAdMode mode) {
        Scenes::SetBuild(BuildSettings{{"Splash", "TitleScene"}, {}});
        ads::AdSettings settings = ads::ParseAdSettings(kAccount, "test.yaml", NoEnv);
        settings.house.mode = mode;
        // Twenty frames is well inside the 40 that the slow-network test runs. The Shows mode is
        // not held up by it: there the advertisement is up after three frames.
        settings.house.initFrames = 20;
        GetSystem<ads::AdSystem>()->SetSettings(settings);
        LoadSceneText(kSplash, "Splash");
    }
    // Counts every load of the title instead of asking whether it is loaded, so leaving the splash
    // twice shows up as 2.
    int TitleLoads() const {
        return static_cast<int>(std::count(scenesLoaded().begin(), scenesLoaded().end(), "TitleScene"));
    }
    /// Frames until the title loaded (at most `limit`); -1 when it did not.
    int FramesUntilTitle(int limit) {
        // Counts the frames stepped in this call, not since Open, so callers subtract the frames
        // they have already run. The check follows the step, which means a title loaded before the
        // call also gives 1.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (TitleLoads() > 0) return i;
        }
        return -1;
    }
    ads::HouseAdView* View() { return Get<ads::HouseAdView>("HouseAd"); }
    // Down and up each get their own frame, so the press and the release are seen separately. The
    // call uses up two frames.
    void PressKey(const char* key) {
        GetSystem<InputSystem>()->InjectKey(key, true);
        Frames(1);
        GetSystem<InputSystem>()->InjectKey(key, false);
        Frames(1);
    }
    // The box is in canvas units while the pointer events take screen positions, hence the
    // conversion. The path must name an existing UIRect, since the result of Get is used
    // unchecked.
    Vec2 ScreenCentreOf(const char* path) {
        auto* rect = Get<UIRect>(path);
        return rect->canvas()->CanvasToScreen(rect->Box().center());
    }
    void Click(Vec2 screen) {
        GetSystem<EventSystem>()->PointerDown(3, screen);
        Frames(1);
        GetSystem<EventSystem>()->PointerUp(3, screen);
        Frames(1);
    }
};

TEST_F(Splash, AnAdvertisementThatNeverLoadsLeavesForTheTitleAfterTenSeconds) {
    Open(ads::HouseAdMode::NeverLoads);
    // The countdown is 600 frames and the title is seen on frame 601. The limit of 720 leaves room
    // for a late move to be reported as its own number instead of -1.
    EXPECT_EQ(FramesUntilTitle(12 * kFramesPerSecond), 10 * kFramesPerSecond + 1);
    EXPECT_EQ(TitleLoads(), 1);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Logged("初始化完毕"));
}

TEST_F(Splash, ShowsTheHouseAdvertisementAndRunsOutAfterItsSeconds) {
    Open(ads::HouseAdMode::Shows);
    Frames(3);
    ASSERT_NE(View(), nullptr) << "the creative is on the screen";
    // The expected text stops at "Time: ", so the time that follows, which varies, is not
    // compared.
    EXPECT_TRUE(Logged(
        "[Vorna:Mivex] [Vorna::AD] Splash广告 OnSplashAdLoad! ad != null: True Thread On MainThread: True | Time: "));
    EXPECT_TRUE(Logged("[Vorna:Mivex] [Vorna::AD] Splash OnAdShow | Time: "));
    const int frames = FramesUntilTitle(8 * kFramesPerSecond);
    // Five seconds is the default length of a house advertisement, 300 frames. The tolerance of 3
    // covers the frames already run above.
    EXPECT_NEAR(frames, 5 * kFramesPerSecond, 3);
    EXPECT_TRUE(Logged("[Vorna::AD] Splash视频 OnAdTimeOver"));
    // Three frames, about 300 and then 360 more come to roughly 663, past frame 601 where the
    // ten-second countdown would have fired. Had it survived, TitleLoads would be 2.
    Seconds(6);
    EXPECT_EQ(TitleLoads(), 1) << "the countdown died with the splash";
    EXPECT_EQ(Find("HouseAd"), nullptr);
}

TEST_F(Splash, AKeySkipsAtThreeSecondsOnceAndItsPressNeverReachesTheTitle) {
    Open(ads::HouseAdMode::Shows);
    // 180 frames are short of the 300 at which the advertisement runs out by itself, so the title
    // can only come from the key.
    Frames(3 * kFramesPerSecond);
    ASSERT_EQ(TitleLoads(), 0);
    PressKey("Enter");
    EXPECT_EQ(FramesUntilTitle(3), 1) << "at once after the release";
    EXPECT_TRUE(Logged("[Vorna::AD] Splash视频 OnAdSkip"));
    EXPECT_FALSE(Logged("OnAdTimeOver"));
    Frames(2);
    ASSERT_NE(Find("Warning/Panel"), nullptr);
    EXPECT_TRUE(Find("Warning/Panel")->activeSelf()) << "the title's warning is still up: Enter never got there";
    // Twelve more seconds pass both the end of the advertisement and the ten-second countdown, so
    // either one still pending would load the title a second time.
    Seconds(12);
    EXPECT_EQ(TitleLoads(), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Splash, TheSkipButtonSkipsAndATapElsewhereIsAClick) {
    Open(ads::HouseAdMode::Shows);
    Frames(3);
    Click(ScreenCentreOf("HouseAd/Hero"));
    EXPECT_TRUE(Logged("[Vorna::AD] Splash OnAdClick"));
    EXPECT_EQ(TitleLoads(), 0) << "a click leaves the advertisement showing";
    EXPECT_TRUE(View()->sceneObject().activeSelf());
    Click(ScreenCentreOf("HouseAd/Skip"));
    EXPECT_EQ(FramesUntilTitle(2), 1);
    EXPECT_TRUE(Logged("OnAdSkip"));
}

TEST_F(Splash, LoadFailuresAreLoggedAndTheCountdownStillMovesOn) {
    struct Case {
        ads::HouseAdMode mode;
        const char* error;
    };
    const Case cases[] = {
        {ads::HouseAdMode::LoadFailsSilently, "加载Splash错误! 错误 code: 40021 message: NULL"},
        {ads::HouseAdMode::LoadFails,
         "加载Splash错误! 错误 code: 40021 message: no advertisement today (house mode load-fails)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ads::HouseAdModeName(c.mode));
        // Restarting the fixture by hand gives each case an empty log and list of loaded scenes;
        // otherwise the second case would also see the first one's error. The framework's own
        // TearDown then closes the last round.
        TearDown();
        SetUp();
        Open(c.mode);
        Frames(3);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        // Three frames have already run, so the title is due 600 - 3 + 1 = 598 frames from here. A
        // failed load neither shortens nor restarts the countdown.
        EXPECT_EQ(FramesUntilTitle(11 * kFramesPerSecond), 10 * kFramesPerSecond - 3 + 1);
    }
}

TEST_F(Splash, ANetworkThatFailsToStartIsRetriedFrameByFrameUntilTheCountdown) {
    Open(ads::HouseAdMode::InitFails);
    Frames(2);
    EXPECT_TRUE(Logged("Init Failed!", LogLevel::Warning));
    EXPECT_TRUE(Logged("Mivex 没有初始化!将自动初始化"));
    // The same sum with two frames already run: 600 - 2 + 1 = 599. The retries do not push the
    // countdown back.
    EXPECT_EQ(FramesUntilTitle(11 * kFramesPerSecond), 10 * kFramesPerSecond - 2 + 1);
    EXPECT_FALSE(Logged("Mivex 初始化完毕"));
}

TEST_F(Splash, ASlowNetworkIsWaitedForAndThenShows) {
    Open(ads::HouseAdMode::InitSlow);
    // Forty frames cover the 20 that initialisation takes, plus the load, and stay far below the
    // 600 of the countdown.
    Frames(40);
    EXPECT_TRUE(Logged("Mivex 没有初始化!将自动初始化"));
    EXPECT_TRUE(Logged("Mivex 初始化完毕"));
    EXPECT_NE(View(), nullptr);
}

TEST_F(Splash, ShowTextWritesBracesAsTheyAre) {
    // The unbalanced "}{" would trip a formatter that took the message as a format string.
    AdManager::ShowText("code {0} and {1} and }{");
    EXPECT_TRUE(Logged("[Vorna:Mivex] code {0} and {1} and }{ | Time: "));
}

TEST_F(Splash, CallsPostedFromAnotherThreadRunOnTheMainThreadNextFrame) {
    Open(ads::HouseAdMode::NeverLoads);
    ads::AdSystem* system = GetSystem<ads::AdSystem>();
    std::thread::id ranOn;
    // Joining first guarantees that the call is already queued when the next line looks. The
    // queued call writes ranOn by reference, so it has to run while this test is still in scope,
    // which Frames(1) sees to.
    std::thread([&] { system->Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    // A default-constructed id stands for no thread at all, so it shows that nothing has written
    // to ranOn yet.
    EXPECT_EQ(ranOn, std::thread::id{}) << "nothing runs before the next frame";
    Frames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(AdSettings, TheEnvironmentWinsAndBadValuesFallBackWithAWarning) {
    // The names are compared as std::string because == on two char pointers would compare
    // addresses. Every other name gives null, which leaves the file's value in place, as mediaId
    // shows below.
    ads::AdSettings s = ads::ParseAdSettings(kAccount, "ads.yaml", [](const char* name) -> const char* {
        return std::string(name) == "GATECRASH_AD_CHANNEL" ? "store"
               : std::string(name) == "GATECRASH_HOUSE_AD" ? "never-loads"
                                                           : nullptr;
    });
    EXPECT_EQ(s.account.channel, "store");
    EXPECT_EQ(s.account.mediaId, "1234567");
    EXPECT_EQ(s.house.mode, ads::HouseAdMode::NeverLoads);
    EXPECT_EQ(ads::CheckAccount(s.account), "");

    // Each of the three values is bad in its own way: an unknown mode, a negative length and a
    // path that climbs out of its folder. Each falls back to its default separately.
    ads::AdSettings bad =
        ads::ParseAdSettings("house: {mode: sometimes, seconds: -1, creative: ../../etc/passwd}\n", "ads.yaml", NoEnv);
    EXPECT_EQ(bad.house.mode, ads::HouseAdMode::Shows);
    EXPECT_EQ(bad.house.seconds, 5);
    EXPECT_EQ(bad.house.creative, "ads/HouseAd");
    // The bracket is never closed, so this is not valid YAML. Parsing does not throw; it gives an
    // account with an empty key.
    ads::AdSettings broken = ads::ParseAdSettings("account: [unclosed", "ads.yaml", NoEnv);
    EXPECT_EQ(broken.account.mediaKey, "");
}

TEST(AdSettings, AccountsAreCheckedAndTheKeyIsNeverShownWhole) {
    // The members are filled by position, so this line depends on their order in AdAccount. The
    // key is 60 + 4 = 64 characters and the client id 10 letters + 8 digits = 18.
    ads::AdAccount good{"1234567", "Gatecrash", std::string(60, 'k') + "Ab12", "house", "abcdefghij01234567"};
    EXPECT_EQ(ads::CheckAccount(good), "");
    struct Case {
        void (*spoil)(ads::AdAccount&);
        const char* problem;
    };
    // Each entry breaks one rule only. For the key, pop_back leaves 63 valid characters, while '!'
    // keeps the length at 64 and breaks the alphabet.
    const Case cases[] = {
        {[](ads::AdAccount& a) { a.mediaId = "12345"; }, "the media id is not seven digits"},
        {[](ads::AdAccount& a) { a.mediaKey.pop_back(); }, "the media key is not 64 letters and digits"},
        {[](ads::AdAccount& a) { a.mediaKey.back() = '!'; }, "the media key is not 64 letters and digits"},
        {[](ads::AdAccount& a) { a.channel = "Store"; }, "the channel is not a short lower-case word"},
        {[](ads::AdAccount& a) { a.clientId = "ABCDEFGHIJ01234567"; },
         "the client id is not 18 lower-case letters and digits"},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so that the spoiled field of one case does not carry over and
        // hide the problem of the next.
        ads::AdAccount a = good;
        c.spoil(a);
        EXPECT_EQ(ads::CheckAccount(a), c.problem);
    }
    EXPECT_EQ(ads::MaskSecret(good.mediaKey), "...Ab12 (64 characters)");
}

TEST_F(Splash, TheAccountKeyNeverReachesTheLog) {
    Open(ads::HouseAdMode::Shows);
    Frames(3);
    // A masked key shows only its last four characters, so a run of sixteen of the repeated letter
    // can only come from the key written out. The check below makes sure that the key was logged
    // in its masked form.
    for (const std::string& line : Messages()) EXPECT_EQ(line.find("aaaaaaaaaaaaaaaa"), std::string::npos) << line;
    EXPECT_TRUE(Logged("key ...sEcr (64 characters)"));
}

}  // namespace
