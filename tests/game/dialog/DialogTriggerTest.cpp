// Dialog triggers and the counter of dialogs found, with the real hero, dialog box, terminals and touch
// layer: scripts handed out in order, entry and interaction triggers, a phone starting one with the touch
// interaction button, triggers ignored while a dialog runs, and the counter's display across a respawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/data/TextAsset.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameMaster.h"
#include "game/dialog/DialogCounter.h"
#include "game/dialog/DialogSetter.h"
#include "game/dialog/DialogSystem.h"
#include "game/player/PlayerController.h"
#include "game/ui/TouchUIController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using engine::Time;
using engine::Vec2;

// Copies of the x positions in the level text below; a change to one needs the same change in the
// other.
constexpr float kTerminalX = 6, kDirectX = -8, kSpikesX = 30;

// The floor reaches from x = -30 to 50 and so lies under each place the hero is moved to. The
// total of 2 is the second number in the counter's text. Terminal has three scripts, Spare one
// that is started from code, and Empty none.
std::string Level() {
    return R"(
scene: Dialogs
objects:
  - template: core/GameMaster
  - name: Floor
    position: [10, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [80, 1]}}]
  - template: player/Hero
    name: Hero
    position: [0, 0.91]
  - template: ui/TouchControls
  - template: ui/DialogBox
  - template: ui/DialogCounter
    set: {DialogCounter.totalDialogCount: 2}
  - template: level/DialogTerminal
    name: Terminal
    position: [6, 0]
    set: {DialogSetter.textFile: [dialogs/intro_move, dialogs/intro_bits, dialogs/intro_equations]}
  - name: Direct
    position: [-8, 1.5]
    layer: IsTrigger
    components:
      - BoxCollider: {isTrigger: true, size: [2, 3]}
      - DialogSetter: {needInteraction: false, onlyOnce: true, textFile: [dialogs/intro_bits]}
  - name: Spare
    components:
      - DialogSetter: {textFile: [dialogs/intro_equations]}
  - name: Empty
    components: [DialogSetter]
  - template: enemies/HurtArea
    name: Spikes
    position: [30, 1.5]
    scale: [16, 3]
)";
}

class DialogTriggerTest : public EngineFixture {
protected:
    void Boot() {
        // The scene name is passed here and again when the last counter test loads the level anew,
        // so both loads are of the same scene.
        LoadSceneText(Level(), "Dialogs");
        Frames(10);
        ASSERT_TRUE(box() && hero());
    }
    DialogSystem* box() { return Get<DialogSystem>("DialogBox/Panel"); }
    Player::PlayerController* hero() { return Get<Player::PlayerController>("Hero"); }
    DialogCounter* counter() { return Get<DialogCounter>("DialogCounter"); }
    engine::InputSystem& input() { return *rt().GetSystem<engine::InputSystem>(); }
    bool open() { return Find("DialogBox/Panel")->activeSelf(); }
    // Gives the resource name without its folder: "intro_move" for dialogs/intro_move. An empty
    // string means the box has no script.
    std::string playing() { return box()->textFile ? box()->textFile->resourceName() : ""; }
    // Puts the hero down at x without walking, at the height where the level starts it. The three
    // frames give the triggers time to notice that it came or went.
    void MoveHeroTo(float x) {
        Find("Hero")->transform.SetPosition(Vec2{x, 0.91f});
        Frames(3);
    }
    void Tap(const char* key) {
        input().InjectKey(key, true);
        Frames(1);
        input().InjectKey(key, false);
        Frames(1);
    }
    /// Holds Enter until the dialog is over.
    void SkipToTheEnd() {
        input().InjectKey("Enter", true);
        // Ten seconds of frames at most, so a dialog that does not end fails the ASSERT below and
        // does not hang the run.
        for (int i = 0; i < 600 && open(); ++i) Frames(1);
        input().InjectKey("Enter", false);
        // The release has to be seen before the next key press, and callers check the terminal's
        // prompt as soon as this returns.
        Frames(2);
        ASSERT_FALSE(open());
    }
};

TEST_F(DialogTriggerTest, AnInteractionTerminalPlaysItsScriptsInOrderAndRepeatsTheLast) {
    Boot();
    MoveHeroTo(kTerminalX);
    EXPECT_TRUE(Find("Terminal/Hint")->activeSelf());
    EXPECT_FALSE(open());  // waits for the interact press
    std::vector<std::string> played;
    // Five presses for three scripts: the first three go through the list, the last two must stay
    // on its final entry.
    for (int i = 0; i < 5; ++i) {
        Tap("E");
        ASSERT_TRUE(open()) << i;
        EXPECT_TRUE(hero()->onDialog);
        EXPECT_FALSE(Find("Terminal/Hint")->activeSelf());  // no prompt while the dialog runs
        // Recorded while the box is open, before skipping, so it is the script this press started.
        played.push_back(playing());
        SkipToTheEnd();
        EXPECT_TRUE(Find("Terminal/Hint")->activeSelf());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"intro_move", "intro_bits", "intro_equations", "intro_equations",
                                                "intro_equations"}));
}

TEST_F(DialogTriggerTest, LeavingBeforeTheInteractPressLeavesNothingArmed) {
    Boot();
    MoveHeroTo(kTerminalX);
    // Entering and leaving with no press in between; what entry set up has to be taken down again.
    MoveHeroTo(0);
    EXPECT_FALSE(Find("Terminal/Hint")->activeSelf());
    Tap("E");
    EXPECT_FALSE(open());
    // Checks the hero's event itself, because a listener left on it could go unnoticed if this one
    // press happened to do nothing.
    EXPECT_EQ(hero()->OnInteraction.Count(), 0u);
}

TEST_F(DialogTriggerTest, AnEntryTriggerWithOnlyOnceStartsAtOnceAndIsGoneAfterwards) {
    Boot();
    MoveHeroTo(kDirectX);
    // No interact key has been pressed: walking in was enough.
    EXPECT_TRUE(open());
    EXPECT_EQ(playing(), "intro_bits");
    EXPECT_TRUE(hero()->onDialog);
    // The object is switched off as soon as its dialog starts, while the setter is only expected
    // to be gone once the dialog is over.
    EXPECT_FALSE(Find("Direct")->activeSelf());
    SkipToTheEnd();
    EXPECT_EQ(Get<DialogSetter>("Direct"), nullptr);
    MoveHeroTo(0);
    MoveHeroTo(kDirectX);
    EXPECT_FALSE(open());
}

TEST_F(DialogTriggerTest, ATriggerFiredWhileADialogRunsIsIgnored) {
    Boot();
    MoveHeroTo(kTerminalX);
    Tap("E");
    ASSERT_EQ(playing(), "intro_move");
    // Kept to tell a dialog that carries on from one restarted with the same file.
    int index = box()->index;
    Get<DialogSetter>("Spare")->RemoteActiveDialog();
    EXPECT_EQ(playing(), "intro_move");
    // An ignored trigger must not use up its script. The count stays at 0, and the same call after
    // the dialog then plays that first script.
    EXPECT_EQ(Get<DialogSetter>("Spare")->textFileCount, 0);
    EXPECT_EQ(box()->index, index);  // the running script did not start over
    SkipToTheEnd();
    Get<DialogSetter>("Spare")->RemoteActiveDialog();
    EXPECT_EQ(playing(), "intro_equations");
}

TEST_F(DialogTriggerTest, NoScriptOrNoHeroLogsAndStartsNothing) {
    Boot();
    Get<DialogSetter>("Empty")->RemoteActiveDialog();
    EXPECT_FALSE(open());
    EXPECT_TRUE(Logged("no script 0 among its 0 scripts", engine::LogLevel::Warning));
    auto* spare = Get<DialogSetter>("Spare");
    // Past the end of a list with one entry, to check that the index is tested against the size
    // and not only against an empty list.
    spare->textFileCount = 5;
    spare->RemoteActiveDialog();
    EXPECT_FALSE(open());
    EXPECT_TRUE(Logged("no script 5 among its 1 scripts", engine::LogLevel::Warning));
    EXPECT_FALSE(hero()->onDialog);

    // This scene has a box and a setter with a valid script but no hero, so the missing hero is
    // the one reason left for not starting.
    LoadSceneText(
        "objects:\n  - template: ui/DialogBox\n  - name: Spare\n    components: [{DialogSetter: {textFile: "
        "[dialogs/intro_bits]}}]\n");
    Frames(1);
    Get<DialogSetter>("Spare")->RemoteActiveDialog();
    EXPECT_TRUE(Logged("Player not found", engine::LogLevel::Error));
    EXPECT_FALSE(open());
}

TEST_F(DialogTriggerTest, TheCounterShowsEachNewDialogAndTheRainbowOnceAllAreFound) {
    Boot();
    auto* text = Get<engine::Text>("DialogCounter/Count");
    auto* group = Get<engine::CanvasGroup>("DialogCounter/Count");
    EXPECT_EQ(group->alpha, 0.f);
    counter()->AddDialog("first");
    EXPECT_EQ(text->text, "已收集对话(1/2)");
    // 0.5 s in, 3 s held, 0.5 s out.
    float start = Time::time();
    float fullAt = -1, fallingAt = -1, goneAt = -1;
    // Samples a little longer than the four seconds the whole display takes.
    while (Time::time() - start < 5) {
        Frames(1);
        float t = Time::time() - start;
        // 0.97 stands for full because frames only sample the fade: a linear half-second fade
        // passes it about 0.015 s before its end, well inside the tolerance.
        if (fullAt < 0 && group->alpha >= 0.97f) fullAt = t;
        // Each mark waits for the one before it. Without that order the low alpha of the fade-in
        // would be taken for the fade-out.
        if (fullAt >= 0 && fallingAt < 0 && group->alpha < 0.97f) fallingAt = t;
        if (fallingAt >= 0 && goneAt < 0 && group->alpha <= 0) goneAt = t;
    }
    EXPECT_NEAR(fullAt, 0.5f, 0.05f);
    EXPECT_NEAR(fallingAt, 3.5f, 0.06f);
    EXPECT_NEAR(goneAt, 4.0f, 0.06f);

    // Seen again: nothing changes.
    counter()->AddDialog("first");
    Frames(10);
    EXPECT_EQ(group->alpha, 0.f);

    counter()->AddDialog("second");
    EXPECT_EQ(text->text, "已收集对话(2/2)");
    // The second of two dialogs completes the set and lengthens the hold, so this display lasts
    // 0.5 + 10 + 0.5 = 11 s.
    EXPECT_EQ(counter()->holdTime, 10.f);
    Seconds(0.6f);
    engine::Color a = text->color;
    Seconds(0.25f);
    EXPECT_NE(text->color, a);  // the rainbow runs
    // Now 5.85 s in, well past the 3.5 s at which an ordinary display begins to fade.
    Seconds(5);
    EXPECT_EQ(group->alpha, 1.f);  // held for ten seconds
    // Brings the time to 11.85 s, after the end at 11 s. The colour stored next is therefore the
    // final one, and a second later it must be the same.
    Seconds(6);
    engine::Color last = text->color;
    EXPECT_LT(group->alpha, 1.f);
    Seconds(1);
    EXPECT_EQ(text->color, last);  // the rainbow ended after 11 s and the text keeps its colour
    EXPECT_EQ(group->alpha, 0.f);
}

TEST_F(DialogTriggerTest, ANewDialogDuringTheFadeRestartsItFromNothing) {
    Boot();
    auto* group = Get<engine::CanvasGroup>("DialogCounter/Count");
    counter()->AddDialog("first");
    // Falls in the fade-out, which runs from 3.5 to 4 s.
    Seconds(3.7f);
    ASSERT_GT(group->alpha, 0.f);
    ASSERT_LT(group->alpha, 1.f);
    counter()->AddDialog("second");
    Frames(1);
    // One frame into a half-second fade gives about 0.03. A fade that went on from the old value
    // would still be far above 0.1.
    EXPECT_LT(group->alpha, 0.1f);
}

TEST_F(DialogTriggerTest, ARespawnKeepsTheDialogsFoundAndAReloadCountsAgain) {
    Boot();
    MoveHeroTo(kTerminalX);
    Tap("E");
    SkipToTheEnd();
    EXPECT_EQ(counter()->dialogs, std::vector<std::string>{"intro_move"});
    EXPECT_EQ(Get<engine::Text>("DialogCounter/Count")->text, "已收集对话(1/2)");

    // Killed on the spikes, the hero is put back at the start of the same scene.
    MoveHeroTo(kSpikesX);
    float killedAt = Time::time();
    // Waits up to 15 s for the hero to reappear near x = 0; 20 lies between that and the spikes at
    // 30.
    for (int i = 0; i < 60 * 15 && Find("Hero")->transform.position().x > 20; ++i) Frames(1);
    ASSERT_LT(Find("Hero")->transform.position().x, 20) << "the hero was not put back at the start";
    EXPECT_GT(Time::time() - killedAt, GameMaster::kDeathWait);
    EXPECT_EQ(counter()->dialogs, std::vector<std::string>{"intro_move"});

    // Loading the scene afresh, unlike the respawn, starts with an empty list.
    LoadSceneText(Level(), "Dialogs");
    Frames(2);
    EXPECT_TRUE(counter()->dialogs.empty());
}

class DialogTouchTest : public DialogTriggerTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the option is in place by
    // then.
    DialogTouchTest() { options.touch = true; }
    Vec2 CenterOf(const char* path) {
        engine::ScreenRect r = Get<engine::UIRect>(path)->ScreenBox();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    /// A finger down at `p` for `frames` frames, then up.
    void Touch(Vec2 p, int frames = 2) {
        std::string at = std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
        // Script frames are absolute, so the touch begins on the frame after the current one. With
        // the count at 100 and `frames` at 2, the finger goes down at 101 and up at 103, and
        // running four frames to 104 gets past the release.
        int f = Time::frameCount() + 1;
        input().SetScript(engine::InputScript::Parse(
            std::to_string(f) + " touch 7 down " + at + "\n" + std::to_string(f + frames) + " touch 7 up " + at + "\n",
            "touches"));
        Frames(frames + 2);
    }
};

TEST_F(DialogTouchTest, APhoneStartsConfirmsAndSkipsADialogByTouchAlone) {
    Boot();
    auto* touch = TouchUIController::instance();
    ASSERT_TRUE(touch);
    EXPECT_FALSE(touch->isInteractionButtonOn);
    MoveHeroTo(kTerminalX);
    EXPECT_TRUE(touch->isInteractionButtonOn);
    Touch(CenterOf("TouchControls/Layer/Controls/Interact"));
    ASSERT_TRUE(open());
    EXPECT_EQ(playing(), "intro_move");
    // The first line is speed only; the tap on the box completes the line being typed.
    Frames(2);
    ASSERT_FALSE(box()->textFinished);
    Touch(CenterOf("DialogBox/Panel"));
    // The cancel waits for the current character's delay to end, so a few more frames may be
    // needed.
    for (int i = 0; i < 4 && !box()->textFinished; ++i) Frames(1);
    EXPECT_TRUE(box()->textFinished);
    // Entry 0 is the speed line, which makes entry 1 the first text.
    EXPECT_EQ(Get<engine::Text>("DialogBox/Panel/Line")->text, box()->textList[1]);
    // Holding SKIP races through the rest.
    ASSERT_TRUE(Find("DialogBox/Panel/SkipSwitch/Skip")->activeInHierarchy());
    // Held for 240 frames, four seconds at 60 a second, in which the rest of the script has to run
    // out.
    Touch(CenterOf("DialogBox/Panel/SkipSwitch/Skip"), 240);
    EXPECT_FALSE(open());
    EXPECT_FALSE(hero()->onDialog);
    EXPECT_EQ(Get<engine::CanvasGroup>("TouchControls/Layer/Controls")->alpha, 1.f);
    // The hero never left the terminal, so the button is offered again until it moves away.
    EXPECT_TRUE(touch->isInteractionButtonOn);
    MoveHeroTo(0);
    EXPECT_FALSE(touch->isInteractionButtonOn);
}

}  // namespace
}  // namespace gctest
