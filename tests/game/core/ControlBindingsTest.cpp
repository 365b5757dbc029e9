// The player's own controls: a rebound key drives its action and comes back in a new run from the
// settings, a key another action uses is refused, and prompts name the controls of the device in hand.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/camera/CameraNoise.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/ControlBindings.h"
#include "game/core/GameSettings.h"
#include "game/core/SettingsApplier.h"
#include "game/ui/BindingButton.h"
#include "game/ui/HintTextController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using engine::InputDevice;

// Checks how a rebinding travels: ControlBindings::Rebind changes the live input and records the
// choice in GameSettings, Commit announces it, and prompts, hints and the SettingsApplier pick it
// up. The settings, the mixer and the shake scale are shared by the whole process, so the fixture
// starts each test from default settings and puts the earlier ones back. Input is injected, so no
// real device is needed.
class ControlBindingsTest : public EngineFixture {
protected:
    // The earlier settings are copied before the defaults replace them, so bindings saved by one
    // test cannot reach the next.
    void SetUp() override {
        EngineFixture::SetUp();
        saved = GameSettings::instance();
        GameSettings::instance() = GameSettings{};
    }
    // playerScale is static and the applier may have set it to 0; without this reset, later camera
    // tests would have no shake.
    void TearDown() override {
        GameSettings::instance() = saved;
        engine::CameraNoise::playerScale = 1;
        EngineFixture::TearDown();
    }
    engine::InputSystem& input() { return *engine::GetSystem<engine::InputSystem>(); }
    // The press and the release each get a frame of their own, so code that polls once a frame
    // sees both.
    void Tap(const char* key) {
        input().InjectKey(key, true);
        Frames(1);
        input().InjectKey(key, false);
        Frames(1);
    }
    // No frame runs between the injection and the query, so the answer comes straight from the
    // current bindings. The key is released again to give the next call a clean start.
    bool JumpAfterKey(const char* key) {
        input().InjectKey(key, true);
        bool pressed = input().IsPressed("Jump");
        input().InjectKey(key, false);
        return pressed;
    }
    GameSettings saved;
};

TEST_F(ControlBindingsTest, AReboundKeyDrivesItsActionAndComesBackInTheNextRun) {
    LoadSceneText("objects: []\n");
    // An empty string means the binding was accepted; otherwise the result is the refusal to show
    // the player.
    EXPECT_EQ(ControlBindings::Rebind(input(), GameSettings::instance(), "Jump", InputDevice::Keyboard, "<Keyboard>/P"),
              "");
    EXPECT_TRUE(JumpAfterKey("P"));
    EXPECT_FALSE(JumpAfterKey("Space")) << "the first key is replaced";
    // Jump starts with Space, K and C. Rebinding replaces the first of them and leaves the rest,
    // hence "P, K or C" below.
    EXPECT_TRUE(JumpAfterKey("K")) << "the other keys stay";
    EXPECT_EQ(GameSettings::instance().bindings.at("Jump/Keyboard"), "<Keyboard>/P");
    EXPECT_EQ(ControlBindings::Describe(input(), "Jump", InputDevice::Keyboard), "P, K or C");

    // A new run starts from input.yaml; the applier lays the saved binding over it.
    GameSettings keep = GameSettings::instance();
    // TearDown restores the settings from before the test and SetUp resets them to defaults, so
    // the new binding survives only through keep. The pair leaves the fixture set up again, as the
    // framework's own TearDown expects.
    TearDown();
    SetUp();
    GameSettings::instance() = keep;
    LoadSceneText("objects: []\n");
    // Having the binding in the settings is not enough: Space still jumps until the applier is
    // constructed, which then takes effect without a frame.
    EXPECT_TRUE(JumpAfterKey("Space"));
    SettingsApplier applier;
    EXPECT_TRUE(JumpAfterKey("P"));
    EXPECT_FALSE(JumpAfterKey("Space"));
}

TEST_F(ControlBindingsTest, AKeyAnotherActionUsesIsRefusedAndNothingChanges) {
    LoadSceneText("objects: []\n");
    struct Case {
        const char* path;
        const char* refusal;
    };
    const Case cases[] = {
        {"<Keyboard>/J", "J is already Attack_Zero"},
        {"<Keyboard>/X", "X is already Attack_One"},
        {"<Keyboard>/D", "D is already Move"},  // one of Move's four keys
        {"<Keyboard>/Enter", "Enter is already UIStart"},
        {"<Gamepad>/buttonSouth", "That control is not on this device"},
    };
    // The cases share one scene because a refusal must change neither the input nor the settings;
    // a leak from one case would fail the checks of the same or a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ControlBindings::Rebind(input(), GameSettings::instance(), "Jump", InputDevice::Keyboard, c.path),
                  c.refusal);
        EXPECT_TRUE(JumpAfterKey("Space"));
        EXPECT_TRUE(GameSettings::instance().bindings.empty());
    }
    // Its own second key is no clash.
    EXPECT_EQ(ControlBindings::Rebind(input(), GameSettings::instance(), "Jump", InputDevice::Keyboard, "<Keyboard>/K"),
              "");
}

TEST_F(ControlBindingsTest, TheOptionsRowTakesTheNextKeyAndSaysWhyItRefusesOne) {
    // The row's label is the Text on the row itself; refusals go to the separate Message object.
    LoadSceneText(R"(
objects:
  - name: Row
    components:
      - BindingButton: {action: Attack_One, device: Keyboard, label: {ref: Row}, message: {ref: Message}}
      - Text: {}
  - name: Message
    components: [Text]
)");
    auto* row = Get<BindingButton>("Row");
    auto* label = Get<engine::Text>("Row");
    auto* message = Get<engine::Text>("Message");
    Frames(1);
    // X belongs to Attack_One as well, but the label names just the first key, the one a rebinding
    // replaces.
    EXPECT_EQ(label->text, "L");

    row->Listen();
    EXPECT_EQ(label->text, "press a key");
    Tap("K");  // Jump's
    // A refusal ends the listening and brings the old label back, so another try needs a new
    // Listen.
    EXPECT_FALSE(row->listening());
    EXPECT_EQ(message->text, "K is already Jump");
    EXPECT_EQ(label->text, "L");

    row->Listen();
    // Escape cancels: it is not taken as the new key.
    Tap("Escape");
    EXPECT_FALSE(row->listening());
    EXPECT_EQ(label->text, "L");

    row->Listen();
    // A frame without input must not end the listening.
    Frames(1);
    Tap("O");
    EXPECT_EQ(label->text, "O");
    EXPECT_EQ(message->text, "");
    EXPECT_EQ(GameSettings::instance().bindings.at("Attack_One/Keyboard"), "<Keyboard>/O");
}

TEST_F(ControlBindingsTest, PromptsNameTheControlsOfTheDeviceInUse) {
    LoadSceneText("objects: []\n");
    const std::string hint = "Jump: {Jump}, strike: {Attack_Zero}, {Nothing} stays";
    struct Case {
        InputDevice device;
        const char* text;
    };
    const Case cases[] = {
        {InputDevice::Keyboard, "Jump: Space, K or C, strike: J or Z, {Nothing} stays"},
        {InputDevice::Gamepad, "Jump: the A button, strike: the X button, {Nothing} stays"},
        {InputDevice::Touch, "Jump: the JUMP button, strike: the 0 button, {Nothing} stays"},
    };
    // {Nothing} names no action, so Fill leaves the placeholder as written.
    for (const Case& c : cases) EXPECT_EQ(ControlBindings::Fill(input(), hint, c.device), c.text);
    // Move needs two keys at a time, so each pair is joined by "and" and the alternatives by "or".
    EXPECT_EQ(ControlBindings::Describe(input(), "Move", InputDevice::Keyboard), "A and D or Left and Right");
    EXPECT_EQ(ControlBindings::PromptDevice(input()), InputDevice::Keyboard) << "before any device is used";
    engine::GetSystem<engine::EventSystem>()->SetTouchMode(true);
    EXPECT_EQ(ControlBindings::PromptDevice(input()), InputDevice::Touch)
        << "a touch screen shows its buttons from the start";
    // Touch mode decides only while no device has been used; from the first real input on, the
    // last device wins, even with touch mode still on.
    input().InjectKey("A", true);
    EXPECT_EQ(ControlBindings::PromptDevice(input()), InputDevice::Keyboard) << "the last device used decides";
}

TEST_F(ControlBindingsTest, APromptFollowsTheDeviceInHandAndARebinding) {
    // The custom delimiter is needed: the text contains a closing parenthesis followed by a quote,
    // after "pad", which would end a plain raw string there.
    LoadSceneText(R"yaml(
objects:
  - name: Prompt
    components:
      - Text: {}
      - PromptText: {keyboard: "Jump: {Jump}", gamepad: "Jump: {Jump} (pad)"}
)yaml");
    auto* text = Get<engine::Text>("Prompt");
    Frames(1);
    EXPECT_EQ(text->text, "Jump: Space, K or C");
    // NoteDevice marks the device in use without an input event, so the prompt can be switched
    // without pressing anything.
    input().NoteDevice(InputDevice::Gamepad);
    Frames(1);
    EXPECT_EQ(text->text, "Jump: the A button (pad)");
    input().NoteDevice(InputDevice::Touch);
    Frames(1);
    EXPECT_EQ(text->text, "Jump: the JUMP button") << "no touch text: the keyboard's, named for touch";
    input().NoteDevice(InputDevice::Keyboard);
    ControlBindings::Rebind(input(), GameSettings::instance(), "Jump", InputDevice::Keyboard, "<Keyboard>/P");
    GameSettings::Commit();
    Frames(1);
    EXPECT_EQ(text->text, "Jump: P, K or C");
}

TEST_F(ControlBindingsTest, TheHintLineShowsARebindingWhetherTheHintIsOnShowOrComesAgain) {
    LoadSceneText("objects:\n  - template: ui/HintLine\n");
    auto* line = Get<HintTextController>("HintLine");
    auto* label = Get<engine::Text>("HintLine/Line");
    ASSERT_TRUE(line && label);
    line->SetHint("Jump: {Jump}", 5);
    Frames(1);
    EXPECT_EQ(label->text, "Jump: Space, K or C");
    ControlBindings::Rebind(input(), GameSettings::instance(), "Jump", InputDevice::Keyboard, "<Keyboard>/P");
    GameSettings::Commit();
    Frames(1);
    EXPECT_EQ(label->text, "Jump: P, K or C") << "on show";
    // The frames above plus these five seconds outlast the hint's 5 s, so the line is empty again.
    Seconds(5);
    EXPECT_EQ(label->text, "");
    // The raw text is the same as before, so a result remembered by text alone would show the old
    // key. No frame follows, so SetHint itself must fill in the names.
    line->SetHint("Jump: {Jump}", 5);  // the same hint area again
    EXPECT_EQ(label->text, "Jump: P, K or C");
    ControlBindings::Rebind(input(), GameSettings::instance(), "Jump", InputDevice::Keyboard, "<Keyboard>/Space");
    GameSettings::Commit();
    Seconds(6);
    line->SetHint("Jump: {Jump}", 5);
    EXPECT_EQ(label->text, "Jump: Space, K or C") << "rebound while nothing was on show";
}

TEST_F(ControlBindingsTest, TheApplierSetsTheMixerOnTheEvenCurveAndTheShakeSwitch) {
    LoadSceneText("objects: []\n");
    GameSettings::instance().musicVolume = 0.5f;
    GameSettings::instance().effectsVolume = 0;
    GameSettings::instance().screenShake = false;
    SettingsApplier applier;
    float db = 0;
    ASSERT_TRUE(engine::AudioMixer::Main().GetFloat("MusicVolume", db));
    // The even curve squares the setting: 0.5 becomes a gain of 0.25, and 20 * log10(0.25) is
    // -12.04 dB.
    EXPECT_NEAR(db, -12.04f, 0.05f);
    ASSERT_TRUE(engine::AudioMixer::Main().GetFloat("SfxVolume", db));
    // The logarithm of 0 has no finite value, so silence is the fixed floor of -80 dB.
    EXPECT_EQ(db, -80.f);
    EXPECT_EQ(engine::CameraNoise::playerScale, 0.f);

    GameSettings::instance().ambienceVolume = 1;
    GameSettings::instance().screenShake = true;
    // No frame runs before the checks, so the applier has to react within Commit. Full volume is a
    // gain of 1, which is 0 dB.
    GameSettings::Commit();
    ASSERT_TRUE(engine::AudioMixer::Main().GetFloat("AmbientVolume", db));
    EXPECT_EQ(db, 0.f);
    EXPECT_EQ(engine::CameraNoise::playerScale, 1.f);
}

TEST_F(ControlBindingsTest, AWindowSwitchedByItsOwnKeyBecomesTheSetting) {
    LoadSceneText("objects: []\n");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    GameSettings::instance().fullscreen = false;
    {
        // The window and the applier live in this inner scope so that they are gone before the
        // video subsystem is shut down below.
        engine::Window window("test", 320, 180);
        ASSERT_TRUE(window.ok());
        SettingsApplier applier;
        int commits = 0;
        const int token = GameSettings::changed.Subscribe([&] { ++commits; });
        SDL_Event f11{};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        // The event goes straight to the window and not through SDL's queue, so the switch is
        // complete when the call returns.
        window.HandleEvent(f11);
        EXPECT_TRUE(window.fullscreen());
        EXPECT_TRUE(GameSettings::instance().fullscreen) << "the options and the next run see it";
        // Exactly one commit per key press: the applier's answer to the change must not commit
        // again.
        EXPECT_EQ(commits, 1);
        window.HandleEvent(f11);
        EXPECT_FALSE(window.fullscreen()) << "the applier must not switch it back";
        EXPECT_FALSE(GameSettings::instance().fullscreen);
        EXPECT_EQ(commits, 2);
        // The callback holds a reference to the local commits, so it must be removed before this
        // scope ends.
        GameSettings::changed.Unsubscribe(token);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace gctest
