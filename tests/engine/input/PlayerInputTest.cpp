// Actions reaching handlers: script lines, keys, gamepads and on-screen controls, map switches, and the
// keyboard's per-frame state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/InputValue.h"
#include "engine/data/DataError.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "support/EngineFixture.h"

using engine::InputSystem;
using engine::InputValue;
using engine::Vec2;

namespace {
std::string Format(Vec2 v) {
    char buf[48];
    if (v.y == 0) std::snprintf(buf, sizeof buf, "%g", v.x);
    else std::snprintf(buf, sizeof buf, "%g,%g", v.x, v.y);
    return buf;
}
}  // namespace

// Records every handler call with its frame, and what the keyboard and the queries say in each Update.
class InputProbe : public engine::Behaviour {
public:
    std::vector<std::string> calls;  // "FRAME Action=value"
    std::vector<std::string> seen;   // "FRAME what" per Update
    bool throwOnJump = false;

    void OnJump(InputValue v) {
        Record("Jump", v);
        if (throwOnJump) throw std::runtime_error("probe fault");
    }
    void OnMove(InputValue v) { Record("Move", v); }
    void OnAttack_Zero(InputValue v) { Record("Attack_Zero", v); }
    void OnUIConfirm(InputValue v) { Record("UIConfirm", v); }
    void OnUIStart(InputValue v) { Record("UIStart", v); }
    void Update() override {
        auto* kb = engine::Keyboard::current();
        auto* in = runtime().GetSystem<InputSystem>();
        std::string f = std::to_string(engine::Time::frameCount()) + " ";
        if (kb->WasPressedThisFrame("Escape")) seen.push_back(f + "Escape pressed");
        if (kb->IsHeld("Escape")) seen.push_back(f + "Escape held");
        if (kb->WasReleasedThisFrame("Escape")) seen.push_back(f + "Escape released");
        if (in->WasPressedThisFrame("Jump")) seen.push_back(f + "Jump pressed");
        if (in->IsPressed("Jump")) seen.push_back(f + "Jump held");
        if (in->WasReleasedThisFrame("Jump")) seen.push_back(f + "Jump released");
    }

private:
    void Record(const char* action, InputValue v) {
        calls.push_back(std::to_string(engine::Time::frameCount()) + " " + action + "=" + Format(v.value));
    }
    REFLECT_TYPE(InputProbe)
};
REGISTER_COMPONENT(InputProbe)
void InputProbe::Reflect(engine::TypeBuilder<InputProbe>& t) {
    t.Operation("OnJump", &InputProbe::OnJump);
    t.Operation("OnMove", &InputProbe::OnMove);
    t.Operation("OnAttack_Zero", &InputProbe::OnAttack_Zero);
    t.Operation("OnUIConfirm", &InputProbe::OnUIConfirm);
    t.Operation("OnUIStart", &InputProbe::OnUIStart);
}

// A second listener on the same object.
class JumpCounter : public engine::Behaviour {
public:
    int presses = 0;
    void OnJump(InputValue v) { presses += v.isPressed() ? 1 : 0; }
    REFLECT_TYPE(JumpCounter)
};
REGISTER_COMPONENT(JumpCounter)
void JumpCounter::Reflect(engine::TypeBuilder<JumpCounter>& t) { t.Operation("OnJump", &JumpCounter::OnJump); }

// Opens a "dialog" from inside the Interact handler, as dialog triggers do.
class DialogOpener : public engine::Behaviour {
public:
    void OnInteract(InputValue v) {
        if (v.isPressed()) GetComponent<engine::PlayerInput>()->SwitchCurrentActionMap("UI");
    }
    REFLECT_TYPE(DialogOpener)
};
REGISTER_COMPONENT(DialogOpener)
void DialogOpener::Reflect(engine::TypeBuilder<DialogOpener>& t) {
    t.Operation("OnInteract", &DialogOpener::OnInteract);
}

namespace {

class PlayerInputTest : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneText(R"(
scene: InputTest
objects:
  - name: Hero
    components:
      - PlayerInput: {}
      - InputProbe: {}
      - JumpCounter: {}
      - DialogOpener: {}
)");
        input = rt().GetSystem<InputSystem>();
        probe = Get<InputProbe>("Hero");
        player = Get<engine::PlayerInput>("Hero");
        ASSERT_NE(input, nullptr);
        ASSERT_NE(probe, nullptr);
    }
    void Script(const std::string& text) { input->SetScript(engine::InputScript::Parse(text, "test.input")); }
    std::vector<std::string> Calls() const { return probe->calls; }

    InputSystem* input = nullptr;
    InputProbe* probe = nullptr;
    engine::PlayerInput* player = nullptr;
};

TEST_F(PlayerInputTest, ScriptButtonsSendPressAndReleaseOnceEachAboveHalf) {
    Script(
        "2 Jump 0.5\n"  // not above 0.5: nothing
        "3 Jump 1\n"    // press
        "4 Jump 1\n"    // unchanged
        "5 Jump 0.6\n"  // still pressed: nothing
        "6 Jump 0.3\n"  // release, with its value
        "7 Jump 0\n");  // already released
    Frames(8);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"3 Jump=1", "6 Jump=0.3"}));
    EXPECT_EQ(Get<JumpCounter>("Hero")->presses, 1);
}

TEST_F(PlayerInputTest, MoveIsSentOnEveryChangeOfItsValue) {
    Script("2 Move 1,0\n3 Move 1,0\n4 Move 0.2,-0.7\n6 Move 0,0\n");
    Frames(7);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"2 Move=1", "4 Move=0.2,-0.7", "6 Move=0"}));
}

TEST_F(PlayerInputTest, KeysDriveTheBoundActionsAndTheirComposites) {
    // D and W together make a diagonal of length 1; the arrows are a second composite of the same action.
    Script(
        "2 key D down\n3 key W down\n4 key D up\n5 key W up\n6 key LeftArrow down\n7 key Space down\n8 key K down\n"
        "9 key Space up\n10 key K up\n");
    Frames(11);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"2 Move=1", "3 Move=0.707107,0.707107", "4 Move=0,1", "5 Move=0",
                                                 "6 Move=-1", "7 Jump=1", "10 Jump=0"}));
}

TEST_F(PlayerInputTest, KeyboardKnowsPressedAndReleasedThisFrame) {
    Script("2 key Escape down\n4 key Escape up\n6 key Space down\n6 key Space up\n");
    Frames(7);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"2 Escape pressed", "2 Escape held", "3 Escape held",
                                                     "4 Escape released", "6 Jump pressed", "6 Jump released"}));
    // A tap inside one frame still reaches the handler as a press and a release.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"6 Jump=1", "6 Jump=0"}));
}

TEST_F(PlayerInputTest, OnScreenControlsAreIndistinguishableFromKeys) {
    Frames(1);
    input->SetControl("<Touch>/jump", 1.f);
    input->SetControl("<Touch>/stick", Vec2{0.3f, -0.8f});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"1 Jump=1", "1 Move=0.3,-0.8"}));
    EXPECT_TRUE(input->IsPressed("Jump"));
    // The key and the touch button hold the same action: it stays pressed until both let go.
    input->InjectKey("Space", true);
    input->SetControl("<Touch>/jump", 0.f);
    EXPECT_TRUE(input->IsPressed("Jump"));
    input->InjectKey("Space", false);
    EXPECT_FALSE(input->IsPressed("Jump"));
    // A malformed path is refused with a warning and changes nothing.
    input->SetControl("Touch/jump", 1.f);
    EXPECT_FALSE(input->IsPressed("Jump"));
    EXPECT_TRUE(Logged("not a control path", engine::LogLevel::Warning));
    EXPECT_EQ(Calls().back(), "1 Jump=0");
}

TEST_F(PlayerInputTest, SwitchingMapsReleasesWhatTheNewMapLacksAndWaitsForFreshPresses) {
    Script("2 key J down\n2 key Space down\n2 key D down\n");
    Frames(3);
    ASSERT_EQ(Calls(), (std::vector<std::string>{"2 Attack_Zero=1", "2 Jump=1", "2 Move=1"}));
    probe->calls.clear();

    player->SwitchCurrentActionMap("UI");
    EXPECT_EQ(player->currentActionMap(), "UI");
    EXPECT_EQ(input->currentActionMap(), "UI");
    // Attack_Zero and Jump are not in UI: released. Move is in both and unchanged: nothing. Space also means
    // UIConfirm in UI, but it was held before the switch, so it does not confirm.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"3 Jump=0", "3 Attack_Zero=0"}));
    probe->calls.clear();

    Script("5 key Space up\n5 key J up\n6 key Space down\n7 key D up\n");
    Frames(5);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"6 UIConfirm=1", "7 Move=0"}));
    probe->calls.clear();

    player->SwitchCurrentActionMap("Nowhere");
    EXPECT_EQ(player->currentActionMap(), "UI");
    EXPECT_TRUE(Logged("no action map 'Nowhere'", engine::LogLevel::Warning));
    // Back in Player: UIConfirm is gone, so it is released; Space is held but now means Jump, which waits
    // for a new press.
    player->SwitchCurrentActionMap("Player");
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"8 UIConfirm=0"}));
}

TEST_F(PlayerInputTest, AKeyThatOpensADialogDoesNotAlsoConfirmItsFirstLine) {
    // E is Interact in Player and UIConfirm in UI; the switch happens inside the Interact handler.
    Script("2 key E down\n2 key Enter down\n3 key E up\n4 key E down\n");
    Frames(5);
    EXPECT_EQ(player->currentActionMap(), "UI");
    // Enter (UIStart in both maps) was pressed after the switch, in the same frame: it counts.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"2 UIStart=1", "4 UIConfirm=1"}));
}

TEST_F(PlayerInputTest, DisabledReceiversGetNothingAndReEnablingStartsClean) {
    Frames(1);
    probe->SetEnabled(false);
    input->InjectAction("Jump", 1.f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Get<JumpCounter>("Hero")->presses, 1);  // the other behaviour still got it
    probe->SetEnabled(true);

    // While the object is inactive nothing is sent; back on, the held stick arrives, the held button waits.
    Find("Hero")->SetActive(false);
    input->InjectAction("Jump", 0.f);
    input->InjectAction("Jump", 1.f);
    input->InjectAction("Move", Vec2{-1, 0});
    Find("Hero")->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"2 Move=-1"}));
    input->InjectAction("Jump", 0.f);
    input->InjectAction("Jump", 1.f);
    EXPECT_EQ(Calls().back(), "2 Jump=1");
}

TEST_F(PlayerInputTest, AFaultyHandlerIsLoggedAndTheOthersStillRun) {
    probe->throwOnJump = true;
    input->InjectAction("Jump", 1.f);
    EXPECT_TRUE(Logged("Hero:InputProbe.OnJump: probe fault", engine::LogLevel::Error));
    EXPECT_EQ(Get<JumpCounter>("Hero")->presses, 1);
}

TEST_F(PlayerInputTest, SdlKeyboardAndGamepadEventsArriveAtTheNextFrame) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    engine::SdlEvents::Dispatch(e);
    e.key.repeat = 1;  // auto-repeat is not a new press
    engine::SdlEvents::Dispatch(e);
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"1 Jump=1"}));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = 3000;  // a resting stick's drift is inside the dead zone: no Move
    engine::SdlEvents::Dispatch(axis);
    axis.caxis.value = 0;
    engine::SdlEvents::Dispatch(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 32767;
    engine::SdlEvents::Dispatch(axis);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;  // the west face button is bit Zero
    engine::SdlEvents::Dispatch(pad);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // keys held elsewhere never come up here
    engine::SdlEvents::Dispatch(focus);
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"1 Jump=1", "2 Move=1", "2 Attack_Zero=1", "2 Jump=0"}));
}

TEST_F(PlayerInputTest, TouchesAreKeptForTheFrameTheyHappenIn) {
    engine::Screen::SetSize(800, 400);
    Script("2 touch 3 down 100 200\n2 touch 3 move 110 205\n");
    Frames(2);
    auto touches = input->PendingTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].pointerId, 3);
    EXPECT_EQ(touches[0].phase, engine::TouchEvent::Phase::Down);
    EXPECT_EQ(touches[1].position, (Vec2{110, 205}));

    SDL_Event f{};
    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    engine::SdlEvents::Dispatch(f);
    Frames(1);
    touches = input->PendingTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].pointerId, 7);
    EXPECT_EQ(touches[0].phase, engine::TouchEvent::Phase::Up);
    EXPECT_EQ(touches[0].position, (Vec2{200, 200}));
    Frames(1);
    EXPECT_TRUE(input->PendingTouches().empty());
    engine::Screen::SetSize(1280, 720);
}

TEST_F(PlayerInputTest, ScriptNamesThatMatchNothingAreReportedOnceAndSkipped) {
    Script("2 Jmup 1\n3 Jmup 0\n4 key Esc down\n5 Jump 1\n");
    Frames(6);
    int warnings = 0;
    for (auto& m : Messages(engine::LogLevel::Warning)) warnings += m.find("Jmup") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged("unknown key 'Esc'", engine::LogLevel::Warning));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"5 Jump=1"}));
}

TEST_F(PlayerInputTest, ScriptSectionsCountFromTheirScenesFirstFrameAndQuitEndsTheRun) {
    // The first section is the scene already running: its frame 1 is the next frame.
    Script("scene InputTest\n2 Jump 1\n3 Jump 0\nscene Second\n2 Jump 1\n3 quit\n");
    Frames(1);
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    EXPECT_EQ(Calls().size(), 1u);
    Frames(30);  // the second section waits for its scene, however long it takes to come
    EXPECT_EQ(Calls().size(), 2u);
    EXPECT_FALSE(rt().quitRequested());

    LoadSceneText(
        "scene: Second\nobjects:\n  - name: Hero\n    components:\n      - PlayerInput: {}\n"
        "      - InputProbe: {}\n",
        "Second");
    probe = Get<InputProbe>("Hero");
    ASSERT_NE(probe, nullptr);
    Frames(1);
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_FALSE(rt().quitRequested());
    Frames(1);
    EXPECT_TRUE(rt().quitRequested());
}

TEST(InputScriptTest, SectionAndQuitLinesAreCheckedLikeTheOthers) {
    auto script = engine::InputScript::Parse("5 Jump 1\nscene Level1\n# note\n2 Jump 1\n1 Jump 0\n9 quit\n", "s");
    ASSERT_EQ(script.sections, (std::vector<std::string>{"Level1"}));
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].section, 0);
    EXPECT_EQ(script.events[1].frame, 1);  // sorted by frame inside its section
    EXPECT_EQ(script.events[1].section, 1);
    EXPECT_EQ(script.events[3].kind, engine::InputEvent::Kind::Quit);

    for (const char* bad : {"scene\n", "scene A B\n", "3 quit now\n"}) {
        try {
            engine::InputScript::Parse(bad, "bad.txt");
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("bad.txt:1:", 0), 0u) << e.what();
        }
    }
}

}  // namespace
