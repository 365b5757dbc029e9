// The dialog box as the levels carry it (assets/templates/ui/DialogBox.yaml, beside the real hero, touch
// layer, health bar and music): typing by code point at the script's speed, confirm completing a line and
// then ending the dialog, skipping, the fast-confirm hint, and the set-up a dialog makes and undoes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/MusicPlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/data/TextAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Sprite.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/dialog/DialogSystem.h"
#include "game/player/PlayerController.h"
#include "game/ui/HealthTextController.h"
#include "support/EngineFixture.h"

namespace gctest {

// Counts the box's OnDialogEnd; ClearList empties the box's list from inside the raise.
class DialogEndProbe : public engine::Behaviour {
public:
    int ends = 0;
    void Ended() { ++ends; }
    void ClearList() {
        ++ends;
        // Empties the very list whose raise is calling this method, so listeners further down the
        // list are still waiting their turn. The counter goes up first, and the null check leaves
        // a plain count when no box is found.
        if (auto* box = runtime().FindObjectOfType<DialogSystem>(true)) box->OnDialogEnd.entries.clear();
    }
    REFLECT_TYPE(DialogEndProbe)
};
REGISTER_COMPONENT(DialogEndProbe)
void DialogEndProbe::Reflect(engine::TypeBuilder<DialogEndProbe>& t) {
    // These strings are what `method:` in the level's listener entries refers to, so a renamed
    // operation has to be renamed there too.
    t.Operation("Ended", &DialogEndProbe::Ended);
    t.Operation("ClearList", &DialogEndProbe::ClearList);
}

namespace {

using engine::Time;

// The box's end listeners by default: the probe counts each end.
const char* const kCountEnds = "[{target: {ref: \"@Probe\"}, component: DialogEndProbe, method: Ended}]";

// Builds the scene text by appending to the `set:` block of its last object, the dialog box, so
// that object must stay last. `onEnd` is a one-line YAML list; each line in `boxSet` needs six
// leading spaces and a line end, or it falls outside the block.
std::string Level(const std::string& boxSet = "", const std::string& onEnd = kCountEnds) {
    // Tests check against numbers written here: BossCam starts at priority 10, and the music
    // player's volumes are 0.8 for music and 0.5 for ambient. The floor's top lies at y = 0,
    // because its box is one unit high and centred at -0.5.
    return std::string(R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    name: Hero
    position: [0, 0.91]
  - template: ui/TouchControls
  - template: ui/HealthBar
  - name: Music
    components: [{MusicPlayer: {musicVolume: 0.8, ambientVolume: 0.5}}]
  - name: BossCam
    components: [{VirtualCamera: {priority: 10}}]
  - name: Cut
    components: [{TimelinePlayer: {playOnAwake: false}}]
  - name: Probe
    components: [DialogEndProbe]
  - template: ui/DialogBox
    set:
)") +
           "      \"Panel:DialogSystem.OnDialogEnd\": " + onEnd + "\n" + boxSet;
}

class DialogSystemTest : public EngineFixture {
protected:
    // Loads the level and lets it run. A failed ASSERT in a helper returns from the helper only,
    // so the test body carries on after it.
    void Boot(const std::string& boxSet = "", const std::string& onEnd = kCountEnds) {
        LoadSceneText(Level(boxSet, onEnd));
        Seconds(1);  // past the first half second, so the first confirm never counts as a fast one
        ASSERT_TRUE(box() && hero());
    }
    DialogSystem* box() { return Get<DialogSystem>("DialogBox/Panel"); }
    Player::PlayerController* hero() { return Get<Player::PlayerController>("Hero"); }
    engine::InputSystem& input() { return *rt().GetSystem<engine::InputSystem>(); }
    const std::string& label() { return Get<engine::Text>("DialogBox/Panel/Line")->text; }
    int ends() { return Get<DialogEndProbe>("Probe")->ends; }
    bool open() { return Find("DialogBox/Panel")->activeSelf(); }
    std::string heroMap() { return Get<engine::PlayerInput>("Hero")->currentActionMap(); }

    // Starts a script by giving it to the closed box and then activating the panel. The file must
    // be set before SetActive, since activation is what makes the box read it: tests look at the
    // result straight after this call, with no frame in between.
    void Play(const std::string& script, const std::string& name = "dialogs/test") {
        std::string error;
        auto file = engine::TextAsset::FromBytes(script, name + ".txt", error);
        ASSERT_TRUE(file) << error;
        file->name = name;
        box()->textFile = file;
        Find("DialogBox/Panel")->SetActive(true);
    }
    // Costs two frames, one with the key down and one with it up. The second lets the next Tap
    // count as a new press, and tests that measure time in frames rely on this length.
    void Tap(const char* key = "Space") {
        input().InjectKey(key, true);
        Frames(1);
        input().InjectKey(key, false);
        Frames(1);
    }
    /// Frames until the line being typed is finished (at most two seconds).
    void UntilTyped() {
        // A line must fit in these 120 frames at its own speed: at 0.1 s a character, "Second"
        // needs 0.6 s, while more than 20 characters would run out of time.
        for (int i = 0; i < 120 && !box()->textFinished; ++i) Frames(1);
        ASSERT_TRUE(box()->textFinished);
    }
};

TEST_F(DialogSystemTest, PortraitAndSpeedLinesTakeEffectAndTheLineIsTypedOneCharacterPerWait) {
    Boot();
    Play("Watchdog\n#0.05\nHello");
    // The control lines ran and the first character shows in the frame the dialog opens.
    EXPECT_EQ(box()->faceImage->sprite, engine::Assets::Load<engine::Sprite>("portraits/watchdog"));
    EXPECT_FLOAT_EQ(box()->textSpeed, 0.05f);
    EXPECT_EQ(label(), "H");
    EXPECT_FALSE(box()->textFinished);
    float start = Time::time();
    // -1 means not seen yet, so the loop stores only the first frame in which the whole word
    // shows.
    float allShown = -1;
    for (int i = 0; i < 60 && !box()->textFinished; ++i) {
        Frames(1);
        if (allShown < 0 && label() == "Hello") allShown = Time::time() - start;
        EXPECT_TRUE(std::string("Hello").starts_with(label())) << label();
    }
    // Five characters: shown after four waits, finished after the fifth.
    EXPECT_NEAR(allShown, 4 * 0.05f, 1.5f / 60);
    // A wait can only end on a frame, hence the tolerance of one and a half frames, about 0.025 s,
    // around 0.25 s.
    EXPECT_NEAR(Time::time() - start, 5 * 0.05f, 1.5f / 60);
    EXPECT_TRUE(box()->textFinished);
    // The index counts script entries, not text lines: the portrait, the speed and "Hello" are all
    // behind it.
    EXPECT_EQ(box()->index, 3);
}

TEST_F(DialogSystemTest, ConfirmCompletesTheLineThenStartsTheNextThenEndsTheDialog) {
    Boot();
    // At 0.1 s a character each wait spans six frames, long enough for a tap to land in the middle
    // of one. No object in the level is called Nobody, so the last line also checks that a camera
    // line without its camera does not keep the dialog from ending.
    Play("#0.1\nA line long enough to be cut short\nSecond\n@BossCam:20\n@Nobody:30");
    EXPECT_TRUE(hero()->onDialog);
    EXPECT_EQ(heroMap(), "UI");
    // Two frames are less than one wait, so the confirm arrives while the line has barely begun.
    Frames(2);
    Tap();
    // The cancel lands when the current character's wait ends: within one typing step.
    for (int i = 0; i < 7 && !box()->textFinished; ++i) Frames(1);
    EXPECT_EQ(label(), "A line long enough to be cut short");
    Tap();
    EXPECT_EQ(label(), "S");
    UntilTyped();
    EXPECT_EQ(label(), "Second");
    EXPECT_EQ(ends(), 0);
    // Finishing the last text line must not run the camera lines behind it; they wait for the next
    // confirm.
    EXPECT_EQ(Get<engine::VirtualCamera>("BossCam")->priority, 10);

    // The camera lines after the last text line run on the confirm that ends the dialog.
    Tap();
    EXPECT_EQ(Get<engine::VirtualCamera>("BossCam")->priority, 20);
    EXPECT_FALSE(open());
    // Back at the first entry, so the next opening starts from the top.
    EXPECT_EQ(box()->index, 0);
    EXPECT_EQ(ends(), 1);
    EXPECT_FALSE(hero()->onDialog);
    EXPECT_EQ(heroMap(), "Player");
    // A confirm on a closed box must not raise the end a second time.
    Tap();
    EXPECT_EQ(ends(), 1);
}

TEST_F(DialogSystemTest, SetUpHidesAndFreezesAndTheEndPutsEverythingBack) {
    Boot("      \"Panel:DialogSystem.enableMusicControl\": true\n");
    auto* touch = Get<engine::CanvasGroup>("TouchControls/Layer/Controls");
    auto* bar = Get<HealthTextController>("HealthBar");
    auto* music = engine::MusicPlayer::instance();
    ASSERT_TRUE(touch && bar && music);
    // The bar has to be at rest before its x is stored, because the end of the test compares the
    // restored position with it.
    Seconds(1);
    ASSERT_TRUE(bar->isOnScreen);
    float barX = Get<engine::UIRect>("HealthBar/Corner/Frame")->anchoredPosition.x;

    Play("Hello\nWorld");
    EXPECT_TRUE(hero()->onDialog);
    EXPECT_EQ(heroMap(), "UI");
    // Read before any frame has passed, so the hiding has to happen during activation itself.
    // Alpha alone would not do: controls that cannot be seen must not take touches either.
    EXPECT_EQ(touch->alpha, 0.f);
    EXPECT_FALSE(touch->interactable);
    EXPECT_FALSE(touch->blocksRaycasts);
    EXPECT_FALSE(bar->isOnScreen);
    // Ambient is expected at its full 0.5 at once, while Music is only checked for silence after
    // the 0.6 s of the walking attempt below.
    EXPECT_FLOAT_EQ(music->volumeOf(engine::MusicChannel::Ambient), 0.5f);
    // The hero does not walk while the dialog holds it.
    float x = hero()->transform().position().x;
    input().InjectKey("D", true);
    Seconds(0.6f);
    input().InjectKey("D", false);
    EXPECT_NEAR(hero()->transform().position().x, x, 0.01f);
    EXPECT_FLOAT_EQ(music->volumeOf(engine::MusicChannel::Music), 0.f);

    // Each round finishes one line and confirms it, so two lines need two rounds. The cap of four
    // keeps a dialog that never closes from hanging the test.
    for (int i = 0; i < 4 && open(); ++i) {
        UntilTyped();
        Tap();
    }
    ASSERT_FALSE(open());
    Seconds(1);
    EXPECT_FALSE(hero()->onDialog);
    EXPECT_EQ(heroMap(), "Player");
    EXPECT_EQ(touch->alpha, 1.f);
    EXPECT_TRUE(touch->interactable && touch->blocksRaycasts);
    EXPECT_TRUE(bar->isOnScreen);
    EXPECT_FLOAT_EQ(Get<engine::UIRect>("HealthBar/Corner/Frame")->anchoredPosition.x, barX);
    EXPECT_FLOAT_EQ(music->volumeOf(engine::MusicChannel::Music), 0.8f);
    EXPECT_FLOAT_EQ(music->volumeOf(engine::MusicChannel::Ambient), 0.f);
    // And the hero walks again.
    input().InjectKey("D", true);
    Seconds(0.5f);
    input().InjectKey("D", false);
    EXPECT_GT(hero()->transform().position().x, x + 2);
}

TEST_F(DialogSystemTest, AScriptWithNothingToShowEndsAtOnceWithoutHoldingTheHero) {
    Boot();
    auto* touch = Get<engine::CanvasGroup>("TouchControls/Layer/Controls");
    // Nothing at all, line breaks only, and entries that are all controls. The third has a
    // non-empty list and must still count as having nothing to show, since "Watchdog" sets a
    // portrait and is not typed.
    for (const char* script : {"", "\n\r\n", "#0.1\nWatchdog\n@BossCam:12"}) {
        SCOPED_TRACE(script);
        // The three scripts share one box and one probe, so each end is measured against the count
        // before it.
        int before = ends();
        Play(script);
        // No frame has run since Play, so opening, ending and closing all took place inside it.
        EXPECT_FALSE(open());
        EXPECT_EQ(ends(), before + 1);
        EXPECT_FALSE(hero()->onDialog);
        EXPECT_EQ(heroMap(), "Player");
        EXPECT_EQ(touch->alpha, 1.f);
        EXPECT_TRUE(Logged("has no text line", engine::LogLevel::Warning));
        Frames(2);
    }
}

TEST_F(DialogSystemTest, HoldingSkipRacesThroughWithoutTheHintAndEscapeShowsIt) {
    const std::string script = "One\nTwo\nWatchdog\nThree\n@BossCam:20\nFour\nFive\nSix\nSeven\nEight\nNine\nTen";
    Boot();
    Play(script);
    input().InjectKey("Enter", true);
    // Five seconds of frames at most; the loop leaves as soon as the box closes.
    for (int i = 0; i < 300 && open(); ++i) Frames(1);
    input().InjectKey("Enter", false);
    EXPECT_FALSE(open());
    EXPECT_EQ(ends(), 1);
    // Confirms made by the skip input must not count towards the hint, however quickly they follow
    // each other. The camera line in the middle of the script still has to take effect.
    EXPECT_FALSE(box()->isSkipHintShow);
    EXPECT_EQ(Get<engine::VirtualCamera>("BossCam")->priority, 20);
    EXPECT_FALSE(hero()->onDialog);
    Frames(2);

    // Escape is no skip input: its confirms, one a frame, are fast ones, and the seventh shows the hint.
    Play(script);
    input().InjectKey("Escape", true);
    Frames(6);
    EXPECT_FALSE(box()->isSkipHintShow);
    Frames(1);
    EXPECT_TRUE(box()->isSkipHintShow);
    for (int i = 0; i < 300 && open(); ++i) Frames(1);
    input().InjectKey("Escape", false);
    EXPECT_FALSE(open());
    EXPECT_EQ(ends(), 2);
}

TEST_F(DialogSystemTest, TheSeventhFastConfirmShowsTheSkipHintOnceForAboutThreeAndAHalfSeconds) {
    Boot();
    std::string script;
    // Thirty lines keep the script from running out during the measurement. Seven taps, then one
    // every five frames for 3.5 s, make about 49; at two confirms a line that uses up no more than
    // about 25 lines.
    for (int i = 0; i < 30; ++i) script += "A line that is typed for a while, number " + std::to_string(i) + "\n";
    Play(script);
    auto* hint = Get<engine::CanvasGroup>("DialogBox/Panel/SkipHint");
    for (int i = 0; i < 6; ++i) {
        Tap();
        Frames(2);
    }  // four frames apart
    EXPECT_FALSE(box()->isSkipHintShow);
    EXPECT_EQ(hint->alpha, 0.f);
    Tap();
    EXPECT_TRUE(box()->isSkipHintShow);
    float shownAt = Time::time();
    float fullAt = -1, goneAt = -1;
    for (int i = 0; i < 300 && goneAt < 0; ++i) {
        // Four rounds take five frames, two for the Tap and one for each of the others.
        if (i % 4 == 0) Tap();
        else Frames(1);  // more fast confirms change nothing
        if (fullAt < 0 && hint->alpha >= 1) fullAt = Time::time() - shownAt;
        // Counts as gone only after it has been full; otherwise the zero alpha at the start of the
        // fade-in would match at once.
        if (fullAt >= 0 && hint->alpha <= 0) goneAt = Time::time() - shownAt;
    }
    EXPECT_NEAR(fullAt, 1.f, 0.1f);
    EXPECT_NEAR(goneAt, 3.5f, 0.15f);
    Seconds(1);
    // Still hidden a second later, so the fast confirms made while it showed did not queue another
    // showing.
    EXPECT_EQ(hint->alpha, 0.f);
}

TEST_F(DialogSystemTest, ChineseIsTypedWholeCharacterByWholeCharacterAndLongLinesWarnByCodePoint) {
    Boot();
    std::string ninety, ninetyOne;
    // Ninety characters take 270 bytes in UTF-8. A limit counted in bytes would warn about both
    // long lines; counted in code points it passes 90 and catches 91.
    for (int i = 0; i < 90; ++i) ninety += "字";
    ninetyOne = ninety + "字";
    Play("#0.05\n你好，世界\n" + ninety + "\n" + ninetyOne);
    const std::string line = "你好，世界";
    for (int i = 0; i < 60 && !box()->textFinished; ++i) {
        const std::string& shown = label();
        // Each character of this line, the full-width comma included, takes three bytes, so a
        // length that is not a multiple of three means one was cut apart.
        EXPECT_EQ(shown.size() % 3, 0u) << "a half-typed character";
        EXPECT_TRUE(line.starts_with(shown));
        Frames(1);
    }
    EXPECT_EQ(label(), line);
    int warnings = 0;
    // Only the first line has been typed by now, so the warning must come from opening the script,
    // not from reaching the long line.
    for (auto& m : Messages(engine::LogLevel::Warning))
        warnings += m.find("This line is too long") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged("\"" + ninetyOne + "\" This line is too long, this may won't be shown correctly!"));
}

TEST_F(DialogSystemTest, MalformedLinesAreReportedWithTheirLineAndTheRestStillPlays) {
    // One timeline makes 0 the only valid number, so "$0" is kept and "$3" is reported.
    Boot("      \"Panel:DialogSystem.timelines\": [anim/sample_cut]\n");
    Play("Hello\n@BossCam\n#fast\n$3\n$0\nBye", "dialogs/broken");
    EXPECT_TRUE(Logged("dialogs/broken.txt:2:", engine::LogLevel::Warning));
    EXPECT_TRUE(Logged("dialogs/broken.txt:3:", engine::LogLevel::Warning));
    EXPECT_TRUE(Logged("dialogs/broken.txt:4:", engine::LogLevel::Warning));
    EXPECT_EQ(box()->textList, (std::vector<std::string>{"Hello", "$0", "Bye"}));
    UntilTyped();
    Tap();
    // "$0" played on the scene's timeline player before "Bye" was typed.
    EXPECT_TRUE(Get<engine::TimelinePlayer>("Cut")->isPlaying());
    EXPECT_TRUE(label().starts_with("B")) << label();
    UntilTyped();
    Tap();
    EXPECT_EQ(ends(), 1);
}

TEST_F(DialogSystemTest, AnEndListenerMayRewireTheListWhileItIsRaised) {
    // ClearList stands first so that the list is already empty when the raise gets to Ended. Each
    // adds one, giving 2 if the raise still finishes the listeners it began with.
    Boot("",
         "[{target: {ref: \"@Probe\"}, component: DialogEndProbe, method: ClearList},"
         " {target: {ref: \"@Probe\"}, component: DialogEndProbe, method: Ended}]");
    Play("Hi");
    UntilTyped();
    Tap();
    EXPECT_EQ(ends(), 2);  // both listeners of that raise ran once
    EXPECT_TRUE(box()->OnDialogEnd.empty());
    // With the list now empty this dialog ends without telling the probe, so the count stays at 2.
    Play("Again");
    UntilTyped();
    Tap();
    EXPECT_EQ(ends(), 2);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gctest
