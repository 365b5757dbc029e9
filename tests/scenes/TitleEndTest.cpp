// The title and end scenes of assets/, run headless in the build order they are played in: the warning
// closes before anything starts, START reaches the next scene once, QUIT ends the run, and the end scene
// goes back to build index 0 from its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/MusicPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Scenes.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/EndSceneManager.h"
#include "game/core/GameMaster.h"
#include "game/core/GameSettings.h"
#include "game/core/TitleSceneManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TitleEnd : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Scenes::SetBuild(BuildSettings{{"TitleScene", "Level1", "Level1End", "End"}, {}});
    }

    InputSystem& input() { return *GetSystem<InputSystem>(); }
    EventSystem& events() { return *GetSystem<EventSystem>(); }
    TitleSceneManager& title() { return *Get<TitleSceneManager>("Title"); }
    SceneObject& warning() { return *Find("Warning/Panel"); }
    float HintAlpha(const char* path) { return Get<Text>(path)->color.a; }
    int Loads(const std::string& scene) const {
        return static_cast<int>(std::count(scenesLoaded().begin(), scenesLoaded().end(), scene));
    }
    void Tap(const std::string& action) {
        input().InjectAction(action, 1);
        Frames(1);
        input().InjectAction(action, 0);
        Frames(1);
    }
    void Click(Vec2 screen) {
        events().PointerDown(7, screen);
        events().PointerUp(7, screen);
    }
    Vec2 CentreOf(const char* path) {
        SceneObject* o = Find(path);
        return o->GetComponent<UIRect>()->canvas()->CanvasToScreen(o->GetComponent<UIRect>()->Box().center());
    }
    /// Opens the title and closes its warning with the start action; START is selected afterwards.
    /// Opens the title's menu; the button it selects first: START, or CONTINUE when it is offered.
    void OpenMenu(const char* selected = "Menu/Start") {
        LoadScene("TitleScene");
        Frames(2);
        Tap("UIStart");
        Seconds(TitleSceneManager::kSelectDelay + 0.05f);
        ASSERT_EQ(events().selected(), Find(selected));
    }
};

TEST_F(TitleEnd, TheStartActionFirstClosesTheWarningThenStartsTheMusicAndSelectsStart) {
    LoadScene("TitleScene");
    ASSERT_EQ(rt().activeScene().buildIndex, 0);
    Frames(2);
    ASSERT_TRUE(warning().activeInHierarchy());
    MusicPlayer* music = MusicPlayer::instance();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isPlaying(MusicChannel::Music)) << "silent behind the warning";
    EXPECT_EQ(events().selected(), nullptr);

    // The confirm keys do nothing while the warning shows: nothing is selected to press.
    input().InjectKey("Space", true);
    Frames(1);
    input().InjectKey("Space", false);
    Frames(1);
    EXPECT_FALSE(title().isStarted);

    Tap("UIStart");
    EXPECT_FALSE(warning().activeSelf());
    EXPECT_TRUE(music->isPlaying(MusicChannel::Music));
    EXPECT_EQ(events().selected(), nullptr) << "START is selected a tenth of a second later";
    Seconds(TitleSceneManager::kSelectDelay);
    EXPECT_EQ(events().selected(), Find("Menu/Start"));

    // Once the panel is gone the start action does nothing (the music does not restart); the confirm keys
    // press START.
    auto plays = [&] {
        return std::count_if(sounds().begin(), sounds().end(), [](auto& s) { return s.clip == "music/title"; });
    };
    const auto played = plays();
    EXPECT_EQ(played, 1);
    Tap("UIStart");
    EXPECT_FALSE(title().isStarted);
    EXPECT_EQ(plays(), played);
    input().InjectKey("Space", true);
    Frames(1);
    input().InjectKey("Space", false);
    EXPECT_TRUE(title().isStarted);
    EXPECT_FALSE(Get<Button>("Menu/Start")->interactable);
}

TEST_F(TitleEnd, TheHintFadesInFiveSecondsAfterOpeningEvenWhenTheWarningClosedEarly) {
    LoadScene("TitleScene");
    Frames(1);
    EXPECT_EQ(HintAlpha("Menu/ControlHint"), 0) << "hidden from the first frame";
    Tap("UIStart");  // well before the hint shows
    ASSERT_FALSE(warning().activeSelf());
    Seconds(4.9f - Time::time());
    EXPECT_EQ(HintAlpha("Menu/ControlHint"), 0);
    Seconds(5.5f - Time::time());
    EXPECT_NEAR(HintAlpha("Menu/ControlHint"), 0.5f, 0.05f);
    Seconds(6.2f - Time::time());
    EXPECT_EQ(HintAlpha("Menu/ControlHint"), 1);
    EXPECT_EQ(Get<Text>("Menu/ControlHint")->color.r, 1) << "white";
}

TEST_F(TitleEnd, ATapOnTheWarningClosesItWithoutPressingTheButtonBeneath) {
    LoadScene("TitleScene");
    Frames(2);
    Click(CentreOf("Menu/Start"));  // START lies under the warning
    Frames(2);
    EXPECT_FALSE(warning().activeSelf());
    EXPECT_FALSE(title().isStarted);
    Seconds(1);
    EXPECT_FALSE(title().isStarted);
    EXPECT_FALSE(rt().quitRequested());
}

TEST_F(TitleEnd, StartClickedTwiceInOneFrameLoadsTheNextSceneOnceAfterTheGameMastersFade) {
    OpenMenu();
    GameMaster* gm = GameMaster::instance();
    ASSERT_NE(gm, nullptr);
    Button* start = Get<Button>("Menu/Start");
    start->Press();
    start->Press();  // now not interactable: ignored
    const float clicked = Time::time();
    Seconds(0.5f);
    title().GameStart();  // called again later, as other wiring might: ignored too

    Seconds(clicked + TitleSceneManager::kMusicFadeOut + 0.05f - Time::time());
    EXPECT_EQ(MusicPlayer::instance()->volumeOf(MusicChannel::Music), 0) << "the music falls silent over a second";

    // The game master waits its transition time, then fades out over it, then loads.
    Seconds(clicked + 2 * gm->transitionTime - 0.1f - Time::time());
    EXPECT_EQ(Loads("Level1"), 0);
    Seconds(0.3f);
    EXPECT_EQ(Loads("Level1"), 1);
    EXPECT_EQ(rt().activeScene().buildIndex, 1);
    Seconds(gm->transitionTime + 1);
    EXPECT_EQ(Loads("Level1"), 1) << "one load, not one per click";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(TitleEnd, ContinueShowsOnlyOnceALevelWasReachedAndGoesBackThere) {
    OpenMenu();
    EXPECT_FALSE(Find("Menu/Continue")->activeSelf()) << "a first run has nowhere to continue";
    const float startX = Get<UIRect>("Menu/Start")->anchoredPosition.x;

    LoadScene("Level1");
    Frames(2);
    EXPECT_EQ(GameSettings::instance().furthestLevel, 1);
    LoadScene("Level1End");
    Frames(2);
    EXPECT_EQ(GameSettings::instance().furthestLevel, 2);
    LoadScene("Level1");
    Frames(2);
    EXPECT_EQ(GameSettings::instance().furthestLevel, 2) << "the furthest, not the latest";

    OpenMenu("Menu/Continue");  // a returning player most likely wants to go on
    ASSERT_TRUE(Find("Menu/Continue")->activeSelf());
    EXPECT_LT(Get<UIRect>("Menu/Start")->anchoredPosition.x, startX);
    EXPECT_GT(Get<UIRect>("Menu/Continue")->anchoredPosition.x, startX) << "side by side";
    EXPECT_EQ(Get<Button>("Menu/Start")->selectOnRight.get(), Find("Menu/Continue"));
    Get<Button>("Menu/Continue")->Press();
    Seconds(GameMaster::instance()->transitionTime + 0.2f);
    EXPECT_EQ(rt().activeScene().name, "Level1End");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TitleEnd, RestartFromTheCheckpointReloadsTheLevelWithTheHeroThere) {
    LoadScene("Level1");
    Frames(2);
    GameMaster* gm = GameMaster::instance();
    ASSERT_NE(gm, nullptr);
    const Vec2 checkpoint{30, 3};
    gm->lastCheckPointPosition = checkpoint;
    gm->hasCheckPointPosition = true;
    gm->RestartFromCheckPoint();
    for (int f = 0; f < 400 && Loads("Level1") < 2; ++f) Frames(1);
    ASSERT_EQ(Loads("Level1"), 2);
    SceneObject* hero = rt().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->transform.position().x, checkpoint.x, 0.5f);
    EXPECT_TRUE(GameMaster::instance()->hasCheckPointPosition);
    EXPECT_NEAR(GameMaster::instance()->lastCheckPointPosition.x, checkpoint.x, 0.5f);
}

// A next scene that is missing or broken must not leave the player on a black, dead title.
TEST_F(TitleEnd, StartIntoASceneThatCannotOpenFadesBackAndOffersStartAgain) {
    const auto dir = std::filesystem::temp_directory_path() / ("gc_title_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string broken = (dir / "Broken.yaml").string();
    std::ofstream(broken) << "objects:\n  - components: [Nope]\n";
    for (const std::string& next : {broken, std::string("NoSuchScene")}) {
        SCOPED_TRACE(next);
        Scenes::SetBuild(BuildSettings{{"TitleScene", next}, {}});
        OpenMenu();
        GameMaster* gm = GameMaster::instance();
        Button* start = Get<Button>("Menu/Start");
        start->Press();
        Seconds(3 * gm->transitionTime + 0.5f);
        EXPECT_EQ(rt().activeScene().name, "TitleScene");
        EXPECT_TRUE(start->interactable);
        EXPECT_NE(Get<Text>("Menu/ControlHint")->text.find("could not be opened"), std::string::npos);
        EXPECT_FALSE(Errors().empty());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(TitleEnd, QuitLogsAtOnceAndEndsTheRunHalfASecondLater) {
    OpenMenu();
    Click(CentreOf("Menu/Quit"));
    EXPECT_TRUE(Logged("Quit Game"));
    EXPECT_FALSE(rt().quitRequested());
    Seconds(TitleSceneManager::kQuitDelay - 0.05f);
    EXPECT_FALSE(rt().quitRequested());
    Seconds(0.1f);
    EXPECT_TRUE(rt().quitRequested());
    EXPECT_FALSE(title().isStarted);
}

// A press on the end screen's first frame, before the hint shows, goes back to the first scene at once.
class EndReturn : public TitleEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndReturn, APressOnTheFirstFrameReturnsToBuildIndexZeroAtOnce) {
    LoadScene("End");
    ASSERT_EQ(rt().activeScene().buildIndex, 3);
    input().InjectAction(GetParam(), 1);
    Frames(1);
    EXPECT_EQ(Loads("TitleScene"), 1);
    EXPECT_EQ(rt().activeScene().name, "TitleScene");
    EXPECT_EQ(rt().activeScene().buildIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, EndReturn, ::testing::Values("Jump", "UIStart"));

TEST_F(TitleEnd, TheEndHintFadesInAfterTwoSecondsAndOtherButtonsStayOnTheEndScreen) {
    LoadScene("End");
    Frames(1);
    EXPECT_EQ(HintAlpha("Screen/ControlHint"), 0);
    Tap("Attack_Zero");
    Tap("Interact");
    Seconds(1.9f - Time::time());
    EXPECT_EQ(HintAlpha("Screen/ControlHint"), 0);
    Seconds(2.5f - Time::time());
    EXPECT_NEAR(HintAlpha("Screen/ControlHint"), 0.5f, 0.05f);
    Seconds(3.1f - Time::time());
    EXPECT_EQ(HintAlpha("Screen/ControlHint"), 1);
    EXPECT_EQ(rt().activeScene().name, "End");
    EXPECT_EQ(Loads("TitleScene"), 0);

    // A tap anywhere is the start action.
    Click({Screen::width() * 0.8f, Screen::height() * 0.2f});
    Frames(1);
    EXPECT_EQ(rt().activeScene().name, "TitleScene");
}

// The whole loop: a run that started at the title comes back to it from the end screen, where the title's
// own game master gives way to the one that survived, and the warning shows again.
TEST_F(TitleEnd, TheEndScreenLeadsBackToAFreshTitleWithOneGameMaster) {
    LoadScene("TitleScene");
    Frames(2);
    GameMaster* first = GameMaster::instance();
    Scenes::Load(3);
    Frames(2);
    ASSERT_EQ(rt().activeScene().name, "End");
    Tap("Jump");
    ASSERT_EQ(rt().activeScene().name, "TitleScene");
    Frames(2);
    EXPECT_EQ(GameMaster::instance(), first);
    std::vector<GameMaster*> masters;
    rt().FindObjectsOfType(masters);
    EXPECT_EQ(masters.size(), 1u);
    EXPECT_TRUE(warning().activeSelf());
    EXPECT_FALSE(title().isStarted);
    Tap("UIStart");
    EXPECT_FALSE(warning().activeSelf());
}

}  // namespace
