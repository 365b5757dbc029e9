/*
 * Drives an animation controller in a small live scene and checks what a game would see of it: the
 * current state, the pose on the objects, the events received and the warnings logged. A test
 * either keeps the sample graph or swaps in an inline one, sets parameters or calls Play, then
 * lets time pass. Frames steps the whole engine at 60 frames a second, while LongFrame hands one
 * big step straight to the animation system, so that several events or state changes fall into a
 * single advance. Events end up in the probe's list of calls, whose order and count the tests
 * compare exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace animtest {
// Registration makes the component name known to the scene text below and to tracks such as
// AnimProbe.fill.
REGISTER_COMPONENT(AnimProbe)
void AnimProbe::Reflect(engine::TypeBuilder<AnimProbe>& t) {
    // Tracks reach this field by its registered name, so renaming it here breaks the graph that
    // animates AnimProbe.fill.
    t.Field("fill", &AnimProbe::fill);
    // Events find their receiver by operation name: "call: Mark" passes its arg as text, while
    // "call: Count" needs the arg as an int.
    t.Operation("Mark", &AnimProbe::Mark);
    t.Operation("Count", &AnimProbe::Count);
}
}  // namespace animtest

namespace {

using animtest::AnimProbe;
using engine::AnimationController;
using engine::AnimationGraph;

// A node like the logic circuits use: the sample graph from assets/anim, a probe for its events, a lamp.
const char* kNodeScene = R"(
scene: AnimTest
objects:
  - name: Node
    components:
      - AnimProbe: {}
      - AnimationController: {graph: anim/sample}
    children:
      - name: Lamp
)";

// Gives every test a fresh Node with a probe, a controller on the sample graph and a child Lamp
// that starts without a SpriteRenderer.
class AnimationControllerTest : public gctest::EngineFixture {
protected:
    // The base fixture has to be up before a scene can load. The fatal asserts at the end keep a
    // test body from running with null pointers, since gtest skips the body when SetUp fails
    // fatally.
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneText(kNodeScene);
        ctrl = Get<AnimationController>("Node");
        probe = Get<AnimProbe>("Node");
        ASSERT_NE(ctrl, nullptr);
        ASSERT_NE(probe, nullptr);
    }
    /// One long frame, past what the runtime would hand out, straight to the system.
    void LongFrame(float seconds) { rt().GetSystem<engine::AnimationSystem>()->Advance(seconds); }
    /// Swaps in a graph written inline; the controller rebinds on its next call.
    void UseGraph(const std::string& yaml) { ctrl->graph = AnimationGraph::FromText(yaml); }
    // Time on layer 0 in lengths of the state, not in seconds: 0.25 s into a 0.5 s state reads
    // 0.5, and it goes on past 1.
    float Time0() { return ctrl->GetCurrentStateInfo(0).normalizedTime; }
    // Counts the logged warnings that contain the text. Tests repeat a bad call and expect 1 here,
    // which pins that a warning is not logged again for the same mistake.
    int Warnings(const std::string& text) {
        int n = 0;
        for (auto& m : Messages(engine::LogLevel::Warning)) n += m.find(text) != std::string::npos;
        return n;
    }

    // Both point at components that belong to the scene, so they are valid for the scene loaded in
    // SetUp and must not be deleted here.
    AnimationController* ctrl = nullptr;
    AnimProbe* probe = nullptr;
};

// The states have no clip and so last 1 s each. The order of the transitions matters: two leave A
// on the same trigger, and the Any State one stands last on purpose to show that its place in the
// list does not decide.
const char* kOrderGraph = R"(
parameters: {Go: trigger, Flag: bool}
layers:
  - states: [{name: A, loop: true}, {name: B, loop: true}, {name: C, loop: true}, {name: D, loop: true}]
    transitions:
      - {from: A, to: B, conditions: [{param: Go, mode: if}]}
      - {from: A, to: C, conditions: [{param: Go, mode: if}]}
      - {from: B, to: D, conditions: [{param: Go, mode: if}]}
      - {from: Any State, to: D, conditions: [{param: Flag, mode: if}], toSelf: false}
)";

// Setting Go makes two transitions out of A possible at once, and a third one out of B would
// follow if the trigger outlived the first.
TEST_F(AnimationControllerTest, FirstListedTransitionWinsAndConsumesTheTrigger) {
    UseGraph(kOrderGraph);
    ctrl->SetTrigger("Go");
    Frames(1);
    // A->B and A->C both hold: the first listed fires; the trigger it used does not carry on to B->D.
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("B"));
    // GetBool also reads triggers, which is how the tests see whether one is still waiting.
    EXPECT_FALSE(ctrl->GetBool("Go"));
    // Had Go stayed set, one of these frames would have taken B to D.
    Frames(3);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("B"));
    // Parameters can be set by hash as well as by name; the fresh trigger now finds B and moves it
    // to D.
    ctrl->SetTrigger(AnimationController::StringToHash("Go"));
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("D"));
}

// From A, Go allows the move to B and Flag the move to D. D wins, and Go stays set because the
// transition that fired tested Flag alone.
TEST_F(AnimationControllerTest, AnyStateIsCheckedFirstAndLeavesOtherTriggersSet) {
    UseGraph(kOrderGraph);
    ctrl->SetTrigger("Go");
    ctrl->SetBool("Flag", true);
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("D"));
    EXPECT_TRUE(ctrl->GetBool("Go")) << "a trigger no fired transition tested stays set";
    // toSelf: false keeps D playing instead of restarting it every frame.
    Frames(30);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("D"));
    // 30 frames are 0.5 s of a 1 s state. A restart in each frame would keep this near 0.
    EXPECT_GT(Time0(), 0.4f);
}

// C has no transition on Go, so the trigger survives ten frames there and fires as soon as A is
// playing.
TEST_F(AnimationControllerTest, TriggerWaitsUntilATransitionUsesIt) {
    UseGraph(kOrderGraph);
    ctrl->Play("C");
    ctrl->SetTrigger("Go");
    Frames(10);
    EXPECT_TRUE(ctrl->GetBool("Go"));
    ctrl->Play("A");
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("B"));
    ctrl->SetTrigger("Go");
    // The reset takes the trigger back before a frame has seen it, so B does not move on to D.
    ctrl->ResetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("B"));
}

// The two thresholds are strict and leave a gap: 0.6 starts Run, 0.5 is not yet low enough to
// leave it, 0.1 is.
TEST_F(AnimationControllerTest, NumericConditions) {
    Frames(1);
    ctrl->SetFloat("Speed", 0.6f);
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Run"));
    // The speed reported is that of the state, here 2 for Run, and not the parameter named Speed.
    EXPECT_FLOAT_EQ(ctrl->GetCurrentStateInfo(0).speed, 2.f);
    ctrl->SetFloat("Speed", 0.5f);  // "less than 0.5" does not hold at 0.5
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Run"));
    ctrl->SetFloat("Speed", 0.1f);
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Idle"));
}

// An int parameter selects among three states through Any State. The notEqual pair must hold as a
// whole, so None is the choice for values other than 0 and 1.
TEST_F(AnimationControllerTest, IntegerConditionsAndWrongTypes) {
    UseGraph(R"(
parameters: {magnetic: {type: int, default: 2}}
layers:
  - states: [{name: None, loop: true}, {name: Zero, loop: true}, {name: One, loop: true}]
    transitions:
      - {from: Any State, to: Zero, conditions: [{param: magnetic, mode: equals, value: 0}], toSelf: false}
      - {from: Any State, to: One, conditions: [{param: magnetic, mode: equals, value: 1}], toSelf: false}
      - {from: Any State, to: None, conditions: [{param: magnetic, mode: notEqual, value: 0}, {param: magnetic, mode: notEqual, value: 1}], toSelf: false}
)");
    // The default is readable before the first frame, since this call already binds the new graph.
    EXPECT_EQ(ctrl->GetInteger("magnetic"), 2);
    ctrl->SetInteger("magnetic", 1);
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("One"));
    ctrl->SetInteger("magnetic", 0);
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Zero"));
    // A setter of the wrong type changes nothing: magnetic stays 0 and Zero keeps playing, where
    // an accepted 1 would have led to One. The second identical call must not add a warning.
    ctrl->SetFloat("magnetic", 1.f);
    ctrl->SetFloat("magnetic", 1.f);
    ctrl->SetBool("nothing", true);
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Zero"));
    EXPECT_EQ(Warnings("'magnetic' has another type"), 1);
    EXPECT_EQ(Warnings("'nothing' does not exist"), 1);
}

// Play on the state already running is a restart, not a no-op.
TEST_F(AnimationControllerTest, PlayRestartsARunningStateFromTheStart) {
    ctrl->Play("Blink");
    Frames(10);
    // 10 frames are 0.1667 s, and Blink lasts 0.5 s, so the normalized time is 0.3333.
    EXPECT_NEAR(Time0(), 10 / 60.f / 0.5f, 1e-4);
    ctrl->Play("Blink");
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Blink"));
    EXPECT_EQ(Time0(), 0.f) << "takes effect at once";
    Frames(1);
    // The event at time 0 belongs to the start of a pass, so the restart fires it a second time.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blink-start", "blink-start"}));
    // The third argument is the normalized start time, not seconds.
    ctrl->Play("Blink", 0, 0.5f);
    EXPECT_FLOAT_EQ(Time0(), 0.5f);
}

// Without a layer, Play looks for the state on all layers; with one, it looks there alone. A
// failed call leaves the playing states as they are and logs a warning, not an error.
TEST_F(AnimationControllerTest, PlaySearchesTheLayers) {
    ASSERT_EQ(ctrl->layerCount(), 2);
    ctrl->Play("Flash");  // only the overlay layer has it
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(1).IsName("Flash"));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Idle"));
    ctrl->Play("Flash", 0);
    ctrl->Play("Idle", 1);
    ctrl->Play("Nope");
    ctrl->Play("Nope");
    ctrl->Play("Idle", 7);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(1).IsName("Flash"));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(Warnings("'Flash' not found on layer 0"), 1);
    EXPECT_EQ(Warnings("'Idle' not found on layer 1"), 1);
    EXPECT_EQ(Warnings("'Nope' not found"), 1);
    EXPECT_EQ(Warnings("has no layer 7"), 1);
    // A layer that does not exist gives an empty info with hash 0 instead of failing.
    EXPECT_EQ(ctrl->GetCurrentStateInfo(5).nameHash, 0);
    EXPECT_TRUE(Errors().empty());
}

// 90 frames are 1.5 s of a 1 s loop. The time is not wrapped, so code can tell the second pass
// from the first.
TEST_F(AnimationControllerTest, NormalizedTimeGrowsPastOneOnALoop) {
    Frames(90);
    auto info = ctrl->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1.f);
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4);
    // The pose follows the pass: halfway up again.
    EXPECT_NEAR(Find("Node")->transform.localPosition.y, 0.5f, 1e-3);
}

// 60 frames are 1 s, twice the 0.5 s clip, so the time reads 2 while the position stays at the
// last key.
TEST_F(AnimationControllerTest, OneShotHoldsItsLastPoseWhileTimeGrows) {
    UseGraph(R"(
clips:
  Rise: {length: 0.5, tracks: [{property: position, keys: [[0, [0, 0]], [0.5, [0, 2]]]}]}
layers:
  - states: [{name: Rise, clip: Rise}]
)");
    Frames(60);
    EXPECT_NEAR(Time0(), 2.f, 1e-3);
    EXPECT_FLOAT_EQ(Find("Node")->transform.localPosition.y, 2.f);
}

// Adds the frame number to the probe's calls, for tests where the exact frame of an event matters
// and not just the order.
class EventTimingTest : public AnimationControllerTest {
protected:
    /// Runs frames one by one; the frame (1-based) in which each call arrived.
    std::vector<std::pair<int, std::string>> RunFrames(int frames) {
        std::vector<std::pair<int, std::string>> got;
        for (int i = 1; i <= frames; ++i) {
            // Calls from this index on arrived during the coming frame; several in one frame get
            // the same number and keep their order.
            size_t before = probe->calls.size();
            Frames(1);
            for (size_t k = before; k < probe->calls.size(); ++k) got.emplace_back(i, probe->calls[k]);
        }
        return got;
    }
};

// An event must neither be missed nor fire twice when a frame lands right on its time, which is
// the case at frame 30, 90 and 150.
TEST_F(EventTimingTest, EventsFireInTheFrameThatPassesThemOncePerPass) {
    // Idle loops every second with an event at 0.5 s: frames 30, 90, 150 at 60 frames a second.
    auto got = RunFrames(160);
    std::vector<std::pair<int, std::string>> want{{30, "idle-half"}, {90, "idle-half"}, {150, "idle-half"}};
    EXPECT_EQ(got, want);
}

// Frame 30 reaches both the end event and the exit at 0.5 s, and the event must come before the
// state is left. The extra frame 31 would show a repeated or late one.
TEST_F(EventTimingTest, AStateLeftAtItsExitTimeStillPlaysItsLastEvent) {
    ctrl->Play("Blink");
    auto got = RunFrames(31);
    // Blink lasts 0.5 s and leaves at exit time 1 for Idle, whose 0.5 s event comes 0.5 s later.
    std::vector<std::pair<int, std::string>> want{{1, "blink-start"}, {30, "blink-end"}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationControllerTest, ALongFrameFiresEveryPassedEventOnceInOrder) {
    ctrl->Play("Blink");
    LongFrame(1.8f);  // Blink's 0.5 s, then 1.3 s of Idle: its 0.5 s event once
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blink-start", "blink-end", "idle-half"}));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(Time0(), 1.3f, 1e-4) << "the time left over after the exit goes on into Idle";
    EXPECT_FALSE(Find("Node/Lamp")->activeSelf()) << "Blink's late pose is applied before it is left";
    probe->calls.clear();
    LongFrame(3.f);  // Idle from 1.3 to 4.3 passes 1.5, 2.5 and 3.5
    EXPECT_EQ(probe->calls, (std::vector<std::string>(3, "idle-half")));
}

// The end of a pass and the start of the next share one instant. Both events fire, the end first,
// so 0.6 s over a 0.25 s loop gives five calls.
TEST_F(AnimationControllerTest, EventsAtTheLoopSeamFireOncePerPass) {
    UseGraph(R"(
clips:
  Spin: {length: 0.25, events: [{time: 0, call: Mark, arg: start}, {time: 0.25, call: Mark, arg: end}]}
layers:
  - states: [{name: Spin, clip: Spin, loop: true}]
)");
    LongFrame(0.6f);  // passes 0, 0.25 (end and the next start), 0.5 (end and start)
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"start", "end", "start", "end", "start"}));
}

// The probe calls Play from inside an event, in the middle of an advance. The rest of the 1 s step
// is dropped: no blink-end comes, and Idle stands at 0 instead of receiving the time left over.
TEST_F(AnimationControllerTest, AnEventThatChangesTheStateStopsTheRestOfTheOldOne) {
    probe->onMark = [&](const std::string& s) {
        if (s == "blink-start") ctrl->Play("Idle");
    };
    ctrl->Play("Blink");
    LongFrame(1.f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blink-start"}));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(Time0(), 0.f);
}

// Disabling stops time, pose and events, yet Play and SetTrigger are still taken and show their
// effect once the controller runs again.
TEST_F(AnimationControllerTest, DisabledControllerIsFrozenButTakesCommands) {
    Frames(12);
    float t = Time0();
    ctrl->SetEnabled(false);
    // A value no pose of the graph would leave alone; it survives because nothing is written while
    // disabled.
    Find("Node")->transform.localPosition.y = 5;
    Frames(60);
    EXPECT_EQ(Time0(), t);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_EQ(Find("Node")->transform.localPosition.y, 5.f) << "no pose while disabled";
    ctrl->Play("Blink");
    ctrl->SetTrigger("Blink");
    Frames(10);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Blink"));
    EXPECT_TRUE(probe->calls.empty());
    ctrl->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blink-start"}));
    EXPECT_FALSE(ctrl->GetBool("Blink")) << "the Any State transition restarted Blink and took the trigger";
}

// Switching off from inside an event ends the step at once. Blink would otherwise reach its exit
// at 0.5 s, within the 1 s step, and Idle would be playing.
TEST_F(AnimationControllerTest, AnEventThatDisablesTheControllerEndsItsAdvance) {
    probe->onMark = [&](const std::string& s) {
        if (s == "blink-start") ctrl->SetEnabled(false);
    };
    ctrl->Play("Blink");
    LongFrame(1.f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"blink-start"}));
    Frames(30);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Blink"));
}

// The first graph has a call nobody answers next to one that works; the missing receiver must not
// keep the later event from firing.
TEST_F(AnimationControllerTest, EventsWithoutAReceiverWarnOnceAndAThrowingOneIsLogged) {
    UseGraph(R"(
clips:
  C: {length: 0.1, events: [{time: 0.05, call: Nobody}, {time: 0.06, call: Count, arg: 3}]}
layers:
  - states: [{name: S, clip: C, loop: true}]
)");
    // 0.35 s covers three full passes of 0.1 s and half of a fourth, so Count is passed at 0.06,
    // 0.16 and 0.26.
    LongFrame(0.35f);
    EXPECT_EQ(Warnings("'Nobody' has no receiver"), 1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>(3, "count 3")));
    // An exception from game code is caught and logged as an error with the name of the event, so
    // the frame goes on.
    probe->onMark = [](const std::string&) { throw std::runtime_error("boom"); };
    UseGraph(R"(
clips:
  C: {length: 1, events: [{time: 0, call: Mark, arg: x}]}
layers:
  - states: [{name: S, clip: C}]
)");
    Frames(2);
    EXPECT_TRUE(Logged("Mark (animation event): boom", engine::LogLevel::Error));
}

TEST_F(AnimationControllerTest, ExitTimeCarriesTheRestOfTheStepIntoTheNextState) {
    UseGraph(R"(
layers:
  - states: [{name: A}, {name: B, loop: true}]
    transitions:
      - {from: A, to: B, exitTime: 0.5, offset: 0.25}
)");
    LongFrame(0.75f);  // A lasts 1 s (no clip): leaves at 0.5, B starts at 0.25 and runs 0.25 s
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("B"));
    // 0.25 from the offset plus the 0.25 s left of the step; without the carried time this would
    // read 0.25.
    EXPECT_NEAR(Time0(), 0.5f, 1e-5);
}

// On a loop the exit time is a point in the pass that has to be crossed while the condition holds.
// It was crossed at 0.75 before Stop was set, so the next chance is 1.75.
TEST_F(AnimationControllerTest, ALoopLeavesAtItsExitFractionOnTheNextPass) {
    UseGraph(R"(
parameters: {Stop: bool}
layers:
  - states: [{name: Loop, loop: true}, {name: End}]
    transitions:
      - {from: Loop, to: End, exitTime: 0.75, conditions: [{param: Stop, mode: if}]}
)");
    LongFrame(0.9f);
    ctrl->SetBool("Stop", true);
    LongFrame(0.5f);  // 0.9 -> 1.4: no fraction 0.75 crossed
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Loop"));
    LongFrame(0.5f);  // crosses 1.75
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("End"));
    // The step runs from 1.4 to 1.9 and exits at 1.75, which leaves 0.15 s for End.
    EXPECT_NEAR(Time0(), 0.15f, 1e-5);
}

// Each clip holds one fixed position, so the blended position shows the weight of the fade
// directly.
TEST_F(AnimationControllerTest, CrossFadeBlendsNumbersAndReportsTheSourceUntilDone) {
    UseGraph(R"(
parameters: {Go: trigger}
clips:
  Left: {length: 1, tracks: [{property: position, keys: [[0, [0, 0]]]}]}
  Right: {length: 1, tracks: [{property: position, keys: [[0, [10, 4]]]}]}
layers:
  - states: [{name: Left, clip: Left, loop: true}, {name: Right, clip: Right, loop: true}]
    transitions:
      - {from: Left, to: Right, duration: 0.5, conditions: [{param: Go, mode: if}]}
)");
    Frames(1);
    ctrl->SetTrigger("Go");
    // 15 frames are 0.25 s, half of the 0.5 s fade: x is halfway from 0 to 10 and y halfway from 0
    // to 4.
    Frames(15);
    EXPECT_TRUE(ctrl->IsInTransition(0));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Left"));
    EXPECT_NEAR(Find("Node")->transform.localPosition.x, 5.f, 1e-3);
    EXPECT_NEAR(Find("Node")->transform.localPosition.y, 2.f, 1e-3);
    Frames(15);
    EXPECT_FALSE(ctrl->IsInTransition(0));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Right"));
    EXPECT_NEAR(Time0(), 0.5f, 1e-3) << "the target ran during the fade";
    EXPECT_FLOAT_EQ(Find("Node")->transform.localPosition.x, 10.f);
}

TEST_F(AnimationControllerTest, TracksWriteTransformFlagsFieldsAndTheSpriteRenderer) {
    // Must exist before the graph is read, because sprite names are resolved during reading and an
    // unknown one is refused.
    animtest::TempSprites sprites;
    // The renderer has to be there before the controller binds the graph, or the color and sprite
    // tracks find no target.
    auto* renderer = Find("Node/Lamp")->AddComponent<engine::SpriteRenderer>();
    UseGraph(R"(
clips:
  All:
    length: 1
    tracks:
      - {property: scale, keys: [[0, [1, 1]], [1, [3, 5]]]}
      - {property: rotation, keys: [[0, 0], [1, 90]]}
      - {property: AnimProbe.fill, keys: [[0, 0], [1, 1]]}
      - {property: AnimProbe.fill, constant: true, keys: [[0, 7]]}
      - {path: Lamp, property: color, keys: [[0, "#000000"], [1, "#ffffff"]]}
      - {path: Lamp, property: sprite, keys: [[0, tsheet/a], [0.5, tsheet/b]]}
      - {path: Lamp, property: active, keys: [[0, true], [0.75, false]]}
layers:
  - states: [{name: S, clip: All}]
)");
    Frames(15);  // 0.25 s
    auto& t = Find("Node")->transform;
    // At a quarter of the clip, x is 1 + 2 * 0.25 and y is 1 + 4 * 0.25; rotation and color follow
    // the same rule.
    EXPECT_NEAR(t.localScale.x, 1.5f, 1e-4);
    EXPECT_NEAR(t.localScale.y, 2.f, 1e-4);
    EXPECT_NEAR(t.localRotation, 22.5f, 1e-3);
    EXPECT_EQ(probe->fill, 7.f) << "the later track of a binding wins";
    EXPECT_NEAR(renderer->color.r, 0.25f, 1e-4);
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->name, "tsheet/a");
    Frames(30);  // 0.75 s
    // Sprites and the active flag switch at their keys instead of blending: b since 0.5 s, and the
    // Lamp off right at 0.75 s.
    EXPECT_EQ(renderer->sprite->name, "tsheet/b");
    EXPECT_FALSE(Find("Node/Lamp")->activeSelf());
    EXPECT_TRUE(Errors().empty());
}

// A graph may name objects or components this node lacks. That is reported when the graph is
// bound, once per target and not once per frame.
TEST_F(AnimationControllerTest, TracksWithMissingTargetsWarnAtBindAndDoNothing) {
    UseGraph(R"(
clips:
  C: {length: 1, tracks: [{path: Ghost, property: position, keys: [[0, [1, 1]]]}, {path: Lamp, property: color, keys: [[0, "#ff0000"]]}]}
layers:
  - states: [{name: S, clip: C}]
)");
    Frames(3);
    EXPECT_EQ(Warnings("no child 'Ghost'"), 1);
    EXPECT_EQ(Warnings("Node/Lamp has no SpriteRenderer"), 1);
    EXPECT_TRUE(Errors().empty());
}

// All calls must be harmless without a graph: no layers, no state, no error logged.
TEST_F(AnimationControllerTest, NoGraphIsHarmless) {
    ctrl->graph = nullptr;
    ctrl->SetTrigger("Blink");
    ctrl->Play("Blink");
    Frames(3);
    EXPECT_EQ(ctrl->GetCurrentStateInfo(0).nameHash, 0);
    EXPECT_FALSE(ctrl->GetCurrentStateInfo(0).IsName(""));
    EXPECT_EQ(ctrl->layerCount(), 0);
    EXPECT_TRUE(Errors().empty());
}

// Scene data reaches the controller through reflection by operation name, here with the name as
// the sole argument. The trigger needs a frame to act, while Play shows at once.
TEST_F(AnimationControllerTest, DataCanCallPlayAndSetTrigger) {
    EXPECT_TRUE(engine::Reflection::Call(ctrl, "SetTrigger", engine::Value("Blink")));
    Frames(1);
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Blink"));
    EXPECT_TRUE(engine::Reflection::Call(ctrl, "Play", engine::Value("Run")));
    EXPECT_TRUE(ctrl->GetCurrentStateInfo(0).IsName("Run"));
}

}  // namespace
