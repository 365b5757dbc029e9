// The Intro of assets/: by touch alone, as on a phone (taps on the dialog box and on the intro's own jump
// and bit buttons advance the three tutorial dialogs, SKIP races through, the portrait shows from the second
// dialog on, and the end of the third moves on to Level1), by the keyboard's jump and bits, and with no
// script to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/TextAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"
#include "game/core/IntroManager.h"
#include "game/dialog/DialogSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class IntroTest : public gctest::EngineFixture {
protected:
    IntroTest() { options.touch = true; }
    DialogSystem& box() { return *Get<DialogSystem>("DialogBox/Panel"); }
    bool faceShown() { return Find("DialogBox/Panel/FaceFrame")->activeSelf(); }
    Vec2 CentreOf(const char* path) {
        auto* rect = Get<UIRect>(path);
        return rect->canvas()->CanvasToScreen(rect->Box().center());
    }
    /// A finger on `path` for `frames` frames, then lifted.
    void Press(const char* path, int frames = 2) {
        Vec2 p = CentreOf(path);
        GetSystem<EventSystem>()->PointerDown(3, p);
        Frames(frames);
        GetSystem<EventSystem>()->PointerUp(3, p);
        Frames(1);
    }
    bool Loaded(const std::string& scene) const {
        return std::find(scenesLoaded().begin(), scenesLoaded().end(), scene) != scenesLoaded().end();
    }
};

TEST_F(IntroTest, ThreeTutorialDialogsByTouchAloneThenLevel1) {
    LoadScene("Intro");
    Frames(2);
    ASSERT_TRUE(Find("DialogBox/Panel")->activeSelf());
    EXPECT_EQ(box().textFile->resourceName(), "intro_move");
    EXPECT_FALSE(faceShown());

    // The first dialog by taps on the box, each one a reader's half second after the last.
    const char* buttons[] = {"DialogBox/Panel", "IntroTouch/Buttons/Jump", "IntroTouch/Buttons/Zero",
                             "IntroTouch/Buttons/One"};
    int taps = 0;
    while (box().textFile->resourceName() == "intro_move" && taps < 40) {
        Press("DialogBox/Panel");
        Frames(30);
        ++taps;
    }
    EXPECT_EQ(taps, 12);  // two for each of its six lines
    EXPECT_TRUE(Logged("Finish Dialog: 1"));
    EXPECT_EQ(box().textFile->resourceName(), "intro_bits");
    EXPECT_TRUE(faceShown());

    // The second by the buttons it teaches.
    for (int i = 0; box().textFile->resourceName() == "intro_bits" && i < 40; ++i) {
        Press(buttons[1 + i % 3]);
        Frames(30);
    }
    EXPECT_TRUE(Logged("Finish Dialog: 2"));
    EXPECT_EQ(box().textFile->resourceName(), "intro_equations");
    EXPECT_TRUE(faceShown());

    // The third raced through with SKIP held.
    Press("DialogBox/Panel/SkipSwitch/Skip", 300);
    EXPECT_FALSE(Find("DialogBox/Panel")->activeSelf());
    EXPECT_TRUE(Logged("finish"));
    for (int i = 0; i < 60 * 10 && !Loaded("Level1"); ++i) Frames(1);
    EXPECT_TRUE(Loaded("Level1"));
    EXPECT_TRUE(Messages(LogLevel::Warning).empty()) << Messages(LogLevel::Warning).front();
    EXPECT_TRUE(Errors().empty());
}

class IntroKeysTest : public gctest::EngineFixture {
protected:
    void Press(const char* action) {
        GetSystem<InputSystem>()->InjectAction(action, 1);
        Frames(2);
        GetSystem<InputSystem>()->InjectAction(action, 0);
        Frames(30);
    }
    int Count(const std::string& text) const {
        auto all = Messages(LogLevel::Info);
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
    int Level1Loads() const {
        return static_cast<int>(std::count(scenesLoaded().begin(), scenesLoaded().end(), "Level1"));
    }
};

TEST_F(IntroKeysTest, JumpAndTheBitsReadEveryScriptOnceInOrderThenLevel1LoadsOnce) {
    LoadScene("Intro");
    Frames(2);
    const char* actions[] = {"Jump", "Attack_Zero", "Attack_One"};
    int presses = 0;
    while (!Logged("finish") && presses < 200) Press(actions[presses++ % 3]);
    EXPECT_EQ(Count("Finish Dialog: 1"), 1);
    EXPECT_EQ(Count("Finish Dialog: 2"), 1);
    EXPECT_EQ(Count("finish"), 1);
    auto info = Messages(LogLevel::Info);
    auto at = [&](const char* text) { return std::find(info.begin(), info.end(), text) - info.begin(); };
    EXPECT_LT(at("Finish Dialog: 1"), at("Finish Dialog: 2"));
    EXPECT_LT(at("Finish Dialog: 2"), at("finish"));
    EXPECT_FALSE(Find("DialogBox/Panel")->activeSelf());

    // Presses on the closed box while the game master fades out change nothing.
    for (const char* a : actions) Press(a);
    for (int i = 0; i < 60 * 10 && Level1Loads() == 0; ++i) Frames(1);
    EXPECT_EQ(Level1Loads(), 1);
    EXPECT_EQ(Count("finish"), 1);
    EXPECT_TRUE(Messages(LogLevel::Warning).empty()) << Messages(LogLevel::Warning).front();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(IntroKeysTest, AnIntroWithNoScriptMovesOnInsteadOfWaitingForever) {
    LoadScene("Intro");
    Get<IntroManager>("Intro")->textFile.clear();
    for (int i = 0; i < 60 * 10 && Level1Loads() == 0; ++i) Frames(1);
    EXPECT_TRUE(Logged("IntroManager: no tutorial script 0 among its 0", LogLevel::Warning));
    EXPECT_EQ(Level1Loads(), 1);
}

}  // namespace
