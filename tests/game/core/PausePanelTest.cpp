// The pause panel as a level carries it (assets/templates/ui/PausePanel.yaml, beside the touch layer and the
// real hero): Escape stops and restarts time and swaps the touch controls for the continue button, the
// scroll keys work on unscaled time while paused, an open dialog box keeps Escape out, losing focus pauses,
// the options open over it, and its sliders set the saved volumes (MixerSliderLink is tested on its own).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/Application.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"
#include "game/core/ESCPanelController.h"
#include "game/core/GameSettings.h"
#include "game/core/MixerSliderLink.h"
#include "game/core/SettingsApplier.h"
#include "game/dialog/DialogSystem.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using engine::AudioMixer;
using engine::Time;

// The lines a level adds: the touch layer's continue button resumes through the panel.
std::string Level(const std::string& extra = "") {
    // The extra text is appended to the objects list, so it must begin with a list item indented
    // by two spaces. The continue button refers to a panel that comes after it in the list.
    return R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    position: [0, 0.91]
  - template: ui/TouchControls
    set:
      "Layer/Continue:Button.onClick":
        - {target: {ref: PausePanel}, component: ESCPanelController, method: SetPaused, arg: false}
  - template: ui/PausePanel
)" + extra;
}

// The controller sits on the parent, PausePanel, and this child is what gets shown and hidden, so
// the controller can still hear Escape while the panel is closed.
constexpr const char* kPanel = "PausePanel/Panel";
constexpr const char* kContinue = "TouchControls/Layer/Continue";
// This button lies inside the Controls group and Continue lies beside it, so fading the group out
// on pause leaves Continue visible and usable.
constexpr const char* kPause = "TouchControls/Layer/Controls/Pause";
constexpr const char* kScrollbar = "PausePanel/Panel/Window/Scrollbar";

class PausePanelTest : public EngineFixture {
protected:
    // The test framework constructs the fixture before it calls SetUp, so the options are already
    // in place when the engine fixture sets itself up.
    PausePanelTest() {
        options.touch = true;
        options.screenWidth = 1280;
        options.screenHeight = 720;
    }
    void Boot(const std::string& extra = "") {
        LoadSceneText(Level(extra));
        Frames(2);
    }
    engine::InputSystem& input() { return *rt().GetSystem<engine::InputSystem>(); }
    engine::EventSystem& es() { return *rt().GetSystem<engine::EventSystem>(); }
    // Press and release fall in separate frames, so the press is seen as one before it ends. A tap
    // therefore costs two frames.
    void Tap(const std::string& key) {
        input().InjectKey(key, true);
        Frames(1);
        input().InjectKey(key, false);
        Frames(1);
    }
    // No frame is run after the release, so the key is down for exactly the given number of
    // frames. The message counts and scroll distances below rely on that.
    void Hold(const std::string& key, int frames) {
        input().InjectKey(key, true);
        Frames(frames);
        input().InjectKey(key, false);
    }
    bool panelShown() { return Find(kPanel)->activeSelf(); }
    engine::CanvasGroup& controls() { return *Get<engine::CanvasGroup>("TouchControls/Layer/Controls"); }
    engine::Scrollbar& bar() { return *Get<engine::Scrollbar>(kScrollbar); }
    const std::string& heroMap() { return Get<engine::PlayerInput>("Hero")->currentActionMap(); }
    engine::Vec2 Centre(const std::string& path) {
        engine::ScreenRect r = Get<engine::UIRect>(path)->ScreenBox();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // Compares whole messages and adds one for each equal one, so a longer message that merely
    // contains the text is not counted.
    int Count(const std::string& message) {
        int n = 0;
        for (auto& m : Messages()) n += m == message;
        return n;
    }
};

TEST_F(PausePanelTest, EscapeStopsTimeAndSwapsTheTouchControlsThenEscapeUndoesIt) {
    Boot();
    ASSERT_FALSE(panelShown());
    ASSERT_FALSE(Find(kContinue)->activeSelf());

    Tap("Escape");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(Find(kContinue)->activeSelf());
    EXPECT_EQ(controls().alpha, 0.f);
    EXPECT_FALSE(controls().interactable);
    EXPECT_FALSE(controls().blocksRaycasts);
    // One message for a tap of two frames: the press logs and the release does not.
    EXPECT_EQ(Count("ESC key was pressed"), 1);
    // Keyboard and controller start on the resume button; the hero's own buttons are out of play.
    EXPECT_EQ(es().selected(), Find("PausePanel/Panel/Window/Resume"));
    EXPECT_EQ(heroMap(), "UI");

    // Sixty frames would be a second of play. With the time scale at zero, both the clock and the
    // hero must stay exactly where they are, hence the comparisons without tolerance.
    float gameTime = Time::time();
    float heroY = Find("Hero")->transform.position().y;
    Frames(60);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Find("Hero")->transform.position().y, heroY);

    Tap("Escape");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(Find(kContinue)->activeSelf());
    EXPECT_EQ(controls().alpha, 1.f);
    EXPECT_TRUE(controls().interactable);
    EXPECT_EQ(es().selected(), nullptr);
    EXPECT_EQ(heroMap(), "Player");
    EXPECT_EQ(Count("ESC key was pressed"), 2);
    // One more frame at normal speed has to carry the clock past the value noted before the pause.
    Frames(1);
    EXPECT_GT(Time::time(), gameTime);
}

TEST_F(PausePanelTest, AControllersStartButtonPausesAndResumesLikeEscape) {
    Boot();
    // Drives the action directly, with no key behind it, which is why the Escape message must be
    // missing although the panel opens.
    input().InjectAction("UIStart", 1);
    Frames(1);
    input().InjectAction("UIStart", 0);
    Frames(1);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_FALSE(Logged("ESC key was pressed"));
    input().InjectAction("UIStart", 1);  // now on the hero's "UI" map, which has it too
    Frames(1);
    // No frame follows this release, so the checks below see what the press alone did.
    input().InjectAction("UIStart", 0);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PausePanelTest, TheContinueButtonAndTheResumeButtonBothResume) {
    struct Case {
        const char* name;
        bool touch;  // tap the touch layer's continue button, else confirm the panel's own resume button
    };
    // Boot loads the scene anew for both cases, so the second does not depend on how the first one
    // ended.
    for (Case c : {Case{"continue", true}, Case{"resume", false}}) {
        SCOPED_TRACE(c.name);
        Boot();
        if (c.touch) {
            // A touch player pauses with the layer's own pause button.
            engine::Vec2 pause = Centre(kPause);
            es().PointerDown(0, pause);
            Frames(1);
            es().PointerUp(0, pause);
            Frames(1);
        } else {
            Tap("Escape");
        }
        ASSERT_TRUE(panelShown());
        if (c.touch) {
            engine::Vec2 at = Centre(kContinue);
            // Makes sure the open panel does not cover the button; the tap below would otherwise
            // land on something else.
            ASSERT_EQ(es().ObjectAt(at), Find(kContinue));
            es().PointerDown(0, at);
            es().PointerUp(0, at);
        } else {
            // Confirm acts on the selected object, and opening the panel has selected the resume
            // button.
            input().InjectAction("UIConfirm", 1);
            Frames(1);
            input().InjectAction("UIConfirm", 0);
        }
        Frames(1);
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(Find(kContinue)->activeSelf());
        EXPECT_EQ(controls().alpha, 1.f);
    }
}

TEST_F(PausePanelTest, AButtonPressedWhilePausedDoesNotJumpWhenPlayResumes) {
    Boot();
    Frames(30);  // settle on the floor
    float groundY = Find("Hero")->transform.position().y;
    Tap("Escape");
    // Space has two meanings here: it confirms in the panel and jumps in play. The key is kept
    // down across the resume, the moment when one press could count for both.
    input().InjectKey("Space", true);  // jump, and confirm on the resume button
    Frames(2);
    EXPECT_FALSE(panelShown());
    // Half a second of play is long enough for a wrongly started jump to lift the hero off the
    // floor.
    Frames(30);  // Space still held
    EXPECT_NEAR(Find("Hero")->transform.position().y, groundY, 0.01f);
    input().InjectKey("Space", false);
}

TEST_F(PausePanelTest, ScrollKeysMoveTheBarHalfItsRangePerSecondOfRealTimeWhilePaused) {
    Boot();
    engine::UIRect& content = *Get<engine::UIRect>("PausePanel/Panel/Window/Viewport/Content");
    // Starts at the lower end, where W has room to move the bar. If the keys scrolled during play,
    // a second of W would leave it at 0.5.
    bar().SetValue(0);
    Hold("W", 60);
    EXPECT_EQ(bar().value(), 0.f) << "not paused: the keys play, they do not scroll";

    Tap("Escape");
    // Reads the content's offset at both ends of the bar to get reference values. A bar value of 1
    // is the top of the list, and the offset grows towards the bottom.
    bar().SetValue(1);
    float top = content.anchoredPosition.y;
    bar().SetValue(0);
    float bottom = content.anchoredPosition.y;
    ASSERT_GT(bottom, top) << "the list must be taller than its window";

    Hold("W", 60);  // one second at timeScale 0
    EXPECT_NEAR(bar().value(), 0.5f, 1e-4f);
    EXPECT_NEAR(content.anchoredPosition.y, (top + bottom) / 2, 0.05f);
    // The message comes once for each paused frame with the key down. The 60 frames of W before
    // the pause add nothing, or this would be 120.
    EXPECT_EQ(Count("up arrow key was pressed"), 60);

    // Up and down together cancel out; both log.
    input().InjectKey("UpArrow", true);
    // S goes down here and stays down through the next two runs of frames, 30 with the up arrow
    // and 90 alone, which gives the 120 messages counted below.
    input().InjectKey("S", true);
    Frames(30);
    input().InjectKey("UpArrow", false);
    EXPECT_NEAR(bar().value(), 0.5f, 1e-4f);
    Frames(90);  // S alone: 0.75 of the range asked for, 0.5 left
    input().InjectKey("S", false);
    EXPECT_EQ(bar().value(), 0.f);
    EXPECT_EQ(Count("down arrow key was pressed"), 120);

    // Five seconds at half the range per second asks for 2.5 ranges, so the bar must stop at 1.
    Hold("UpArrow", 300);
    EXPECT_EQ(bar().value(), 1.f);
    EXPECT_NEAR(content.anchoredPosition.y, top, 0.05f);
}

TEST_F(PausePanelTest, EscapeIsIgnoredOnlyWhileADialogSystemIsActiveAndEnabled) {
    struct Case {
        const char* name;
        bool objectActive, componentEnabled, pauses;
    };
    // The open dialog comes first, before an accepted Escape has logged its message. The other two
    // cases switch off one condition at a time, so each is shown to be needed for blocking the
    // pause.
    for (Case c : {Case{"dialog open", true, true, false}, Case{"dialog box hidden", false, true, true},
                   Case{"dialog system disabled", true, false, true}}) {
        SCOPED_TRACE(c.name);
        // The text continues the objects list in Level, hence its indentation and the line break
        // at its end.
        Boot("  - template: ui/DialogBox\n    set: {\"Panel:DialogSystem.textFile\": dialogs/intro_move}\n");
        Get<DialogSystem>("DialogBox/Panel")->SetEnabled(c.componentEnabled);
        Find("DialogBox/Panel")->SetActive(c.objectActive);
        Frames(1);
        Tap("Escape");
        EXPECT_EQ(panelShown(), c.pauses);
        EXPECT_EQ(Time::timeScale(), c.pauses ? 0.f : 1.f);
        EXPECT_EQ(Logged("ESC key was pressed"), c.pauses);
        // Closes the panel again so that the next case boots with time running.
        if (c.pauses) Tap("Escape");
    }
}

TEST_F(PausePanelTest, LeavingTheSceneWhilePausedLetsTimeRunAgain) {
    Boot();
    Tap("Escape");
    ASSERT_EQ(Time::timeScale(), 0.f);
    // The new scene has no panel that could restore the time scale, so the old one has to do it as
    // it goes; otherwise the next scene would stand still.
    LoadSceneText("objects: [{name: Next}]\n", "Next");
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PausePanelTest, ThePanelsSlidersShowTheSettingsAndAStepSavesItOnTheEvenCurve) {
    // Set before the scene is loaded, because the sliders are expected to show these values as
    // soon as they are there. Ambience is left alone and must show its default.
    GameSettings::instance().musicVolume = 0.5f;
    GameSettings::instance().effectsVolume = 0;
    SettingsApplier applier;
    Boot();
    Tap("Escape");
    auto slider = [&](const char* row) {
        return Get<engine::Slider>(std::string("PausePanel/Panel/Window/") + row + "/Slider");
    };
    ASSERT_NE(slider("Music"), nullptr);
    EXPECT_FLOAT_EQ(slider("Music")->value(), 0.5f);
    EXPECT_FLOAT_EQ(slider("Effects")->value(), 0.f);
    EXPECT_FLOAT_EQ(slider("Ambience")->value(), GameSettings{}.ambienceVolume);

    // Right on the selected slider: a tenth of the range, on the curve (0.6 squared in amplitude).
    es().SetSelected(&slider("Music")->sceneObject());
    Tap("RightArrow");
    EXPECT_NEAR(GameSettings::instance().musicVolume, 0.6f, 1e-5f);
    float dB = 0;
    // The step has to reach the mixer as well as the settings. An amplitude of 0.6 squared is
    // 0.36, or about -8.87 dB.
    ASSERT_TRUE(AudioMixer::Main().GetFloat("MusicVolume", dB));
    EXPECT_NEAR(dB, GameSettings::VolumeToDecibels(0.6f), 1e-3f);
    // The options screen shows the same setting.
    Get<engine::Button>("PausePanel/Panel/Window/OptionsButton")->Press();
    Frames(1);
    EXPECT_NEAR(Get<engine::Slider>("PausePanel/Options/Panel/Window/Music/Slider")->value(), 0.6f, 1e-5f);
}

TEST_F(PausePanelTest, OptionsOpenOverThePanelAndEscapeClosesOnlyThem) {
    Boot();
    Tap("Escape");
    es().SetSelected(Find("PausePanel/Panel/Window/OptionsButton"));
    // Opens the options through the selected button, the way a keyboard player would.
    Tap("Space");
    EXPECT_TRUE(Find("PausePanel/Options/Panel")->activeSelf());
    EXPECT_FALSE(Find("PausePanel/Panel/Window")->activeSelf()) << "the panel's window steps aside";
    EXPECT_EQ(es().selected(), Find("PausePanel/Options/Panel/Window/Music/Slider"));

    // Two layers are open and both close on Escape, so one press must be used up by the upper one.
    // Selection returns to the button that opened the options, and time stays stopped.
    Tap("Escape");
    EXPECT_FALSE(Find("PausePanel/Options/Panel")->activeSelf());
    EXPECT_TRUE(panelShown()) << "that Escape was the options' own";
    EXPECT_TRUE(Find("PausePanel/Panel/Window")->activeSelf());
    EXPECT_EQ(es().selected(), Find("PausePanel/Panel/Window/OptionsButton"));
    EXPECT_EQ(Time::timeScale(), 0.f);

    // Resuming from under an open options screen closes it too.
    Get<engine::Button>("PausePanel/Panel/Window/OptionsButton")->Press();
    Frames(1);
    // Calls the controller directly, as the continue button does, so the options get no Escape of
    // their own to close on.
    Get<ESCPanelController>("PausePanel")->SetPaused(false);
    EXPECT_FALSE(Find("PausePanel/Options/Panel")->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PausePanelTest, LosingFocusOpensThePanelAndFocusComingBackLeavesItOpen) {
    Boot();
    engine::Application::SimulateFocus(false);
    Frames(1);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(Time::timeScale(), 0.f);
    engine::Application::SimulateFocus(true);
    // Runs a few frames after the focus returns, so a delayed automatic resume would be noticed.
    Frames(3);
    EXPECT_TRUE(panelShown()) << "the player resumes when ready";
    Tap("Escape");
    EXPECT_FALSE(panelShown());
}

TEST_F(PausePanelTest, QuitAndRestartButtonsUnpauseFirst) {
    Boot();
    Tap("Escape");
    // No frame runs between the press and the checks, so time and panel must be restored within
    // the click itself and not on a later update.
    Get<engine::Button>("PausePanel/Panel/Window/Quit")->Press();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(Logged("Quit Game"));
    EXPECT_TRUE(engine::Application::isQuitting());
}

// ---- MixerSliderLink on its own ----

class MixerSliderLinkTest : public EngineFixture {
protected:
    /// A slider with a link, woken after the mixer holds `startDb` for the parameter.
    engine::Slider& Make(float startDb, const std::string& link = "", const std::string& parameter = "MusicVolume") {
        // The value must be in the mixer before the scene loads, because the link picks it up as
        // it wakes. MusicVolume is set even when the link is given another parameter, so a test
        // can check that it was left alone.
        AudioMixer::Main().SetFloat("MusicVolume", startDb);
        LoadSceneText(R"(
objects:
  - name: Volume
    components:
      - Canvas: {}
      - UIRect: {}
      - Slider: {}
      - MixerSliderLink: {mixer: Main, mixerParameter: )" +
                      parameter + (link.empty() ? "" : ", " + link) + "}\n");
        return *Get<engine::Slider>("Volume");
    }
    // Reads MusicVolume whatever parameter the link was given.
    float Db() {
        float dB = 0;
        AudioMixer::Main().GetFloat("MusicVolume", dB);
        return dB;
    }
};

TEST_F(MixerSliderLinkTest, MapsTheSliderLinearlyOntoDecibelsBothWays) {
    struct Case {
        const char* link;
        float startDb, expectedSlider;  // picked up at wake
        float moveTo, expectedDb;       // then the slider moves
    };
    // The slider value is the distance from the minimum divided by the range. With the default -80
    // to 0, a start at -20 gives 60 / 80 = 0.75. With -40 to 10, a start at -15 gives 25 / 50 =
    // 0.5. With the ends reversed the sum still works: -60 lies 0.75 of the way from 0 to -80.
    const Case cases[] = {
        {"", -80, 0.f, 0.5f, -40.f},
        {"", 0, 1.f, 0.25f, -60.f},
        {"", -20, 0.75f, 1.f, 0.f},
        {"minAttenuation: -40, maxAttenuation: 10", -15, 0.5f, 0.f, -40.f},
        {"minAttenuation: 0, maxAttenuation: -80", -60, 0.75f, 0.5f, -40.f},  // reversed ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " from " + std::to_string(c.startDb));
        engine::Slider& s = Make(c.startDb, c.link);
        EXPECT_NEAR(s.value(), c.expectedSlider, 1e-5f);
        // Picking up the value must not write to the mixer; the first write is due when the slider
        // moves.
        EXPECT_FLOAT_EQ(Db(), c.startDb);
        s.SetValue(c.moveTo);
        EXPECT_NEAR(Db(), c.expectedDb, 1e-3f);
        EXPECT_FLOAT_EQ(s.value(), c.moveTo) << "the mixer must not push back into the slider";
    }
}

TEST_F(MixerSliderLinkTest, PickingUpAValueOutsideTheRangeDoesNotWriteItBack) {
    // The slider can show no more than 1, which stands for 0 dB. Writing that back would turn the
    // mixer down from 12 to 0 without the player touching anything.
    engine::Slider& s = Make(12);  // louder than the slider's top end, 0 dB
    EXPECT_FLOAT_EQ(s.value(), 1.f);
    Frames(3);
    EXPECT_FLOAT_EQ(Db(), 12.f);
}

TEST_F(MixerSliderLinkTest, BadSetupsLogAndLeaveTheMixerAlone) {
    {
        SCOPED_TRACE("both ends equal");
        // A range of zero width would mean dividing by zero when the value is picked up, so the
        // slider stays at 0. Moving it then writes -10, the one value both ends share.
        engine::Slider& s = Make(-30, "minAttenuation: -10, maxAttenuation: -10");
        EXPECT_FLOAT_EQ(s.value(), 0.f);
        s.SetValue(0.7f);
        EXPECT_FLOAT_EQ(Db(), -10.f);
    }
    {
        SCOPED_TRACE("unknown parameter");
        engine::Slider& s = Make(-30, "", "Loudness");
        EXPECT_TRUE(Logged("MixerSliderLink: the mixer has no parameter 'Loudness'", engine::LogLevel::Warning));
        // With no parameter to drive, moving the slider must change nothing, and MusicVolume keeps
        // the -30 set by Make.
        s.SetValue(0.2f);
        EXPECT_FLOAT_EQ(Db(), -30.f);
    }
    {
        SCOPED_TRACE("no slider");
        // This scene is loaded without Make, so the mixer still holds the -30 from the block
        // above, and the last check relies on that.
        LoadSceneText("objects: [{name: Lonely, components: [{MixerSliderLink: {mixerParameter: MusicVolume}}]}]\n");
        Frames(1);
        EXPECT_TRUE(Logged("MixerSliderLink: no Slider on Lonely", engine::LogLevel::Error));
        EXPECT_FLOAT_EQ(Db(), -30.f);
    }
}

}  // namespace
}  // namespace gctest
