// Logic nodes: evaluation, empty blinks, the fill from the leaves up, the right and wrong blinks, the lock,
// and the loader refusing a wiring loop.
#include <gtest/gtest.h>

#include <string>

#include "CircuitFixture.h"
#include "engine/core/Project.h"
#include "engine/data/DataError.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/circuits/WireController.h"

namespace circuittest {
namespace {

// Builds small trees of input blocks and gates, gives the blocks their bits by blade or by preset,
// and has a barrier judge the root against its target. CalculateStart begins a judgement: an empty
// input makes its path blink and ends it there, otherwise the tree locks, fills from the leaves up
// and blinks right or wrong. The tests follow that course by the animator states shown, the stored
// bits and the barrier's flags. Most use one two-input scene, while special shapes such as three
// levels or a loop bring their own text.
constexpr int kZero = Player::PlayerAttack::kZero;
constexpr int kOne = Player::PlayerAttack::kOne;
constexpr int kNoBit = Player::PlayerAttack::kNoBit;

// Two blocks under one gate of the given type, judged by a barrier against `target`.
std::string TwoInputScene(const std::string& gate, const std::string& target = "false") {
    // `gate` completes a template name and `target` is pasted in as the value, so both must fit
    // the scene format. kBlade comes last because it continues the objects list.
    return R"(
objects:
  - name: Board
    children:
      - {name: A, template: circuits/InputBlock, position: [0, 0]}
      - {name: B, template: circuits/InputBlock, position: [3, 0]}
      - name: Root
        template: circuits/)" +
           gate + R"(
        position: [1.5, 3]
        set: {LogicGate.LChild: {ref: Board/A}, LogicGate.RChild: {ref: Board/B}}
  - name: Barrier
    template: circuits/Barrier
    position: [6, 0]
    set: {GateController.logicGate: {ref: Board/Root}, GateController.target: )" +
           target + R"(}
)" + kBlade;
}

// Load has to run first in a test that uses root or gate_; both are null until then.
class LogicNodes : public CircuitFixture {
protected:
    void Load(const std::string& gate, const std::string& target = "false") {
        LoadSceneText(TwoInputScene(gate, target));
        Frames(10);  // past the blocks' idle pass, so they take hits
        root = Get<LogicGate>("Board/Root");
        gate_ = Get<GateController>("Barrier");
        // A failure here returns from Load alone, and the calling test continues.
        ASSERT_TRUE(root && gate_);
    }
    LogicGate* root = nullptr;
    GateController* gate_ = nullptr;
};

struct GateCase {
    const char* gate;
    int a, b;      // -1 unset
    int expected;  // -1 unset
};

// GoogleTest finds this overload through the type's namespace and names a failing case as
// GateXor(1,1) instead of dumping its bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.gate << "(" << c.a << "," << c.b << ")"; }

class GateTable : public LogicNodes, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, EvaluatesItsInputs) {
    const GateCase& c = GetParam();
    Load(c.gate);
    // An unset input is left unstruck, so the block holds no bit at all, which is not the same as
    // holding 0.
    if (c.a >= 0) Strike("Board/A", c.a);
    if (c.b >= 0) Strike("Board/B", c.b);
    const std::optional<bool> r = root->GetResult();
    if (c.expected < 0) {
        EXPECT_FALSE(r.has_value());
    } else {
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expected == 1);
        // A successful evaluation also leaves its result on the gate.
        EXPECT_EQ(root->storedData, r);
    }
}

// GateOr with -1 and 1 has no result, although a 1 would already settle an OR: a gate needs both
// inputs before it evaluates.
INSTANTIATE_TEST_SUITE_P(LogicGate, GateTable,
                         ::testing::Values(GateCase{"GateXor", 1, 1, 0}, GateCase{"GateXor", 0, 1, 1},
                                           GateCase{"GateAnd", 1, 0, 0}, GateCase{"GateAnd", 1, 1, 1},
                                           GateCase{"GateOr", 0, 0, 0}, GateCase{"GateOr", 0, 1, 1},
                                           GateCase{"GateOr", -1, 1, -1}, GateCase{"GateAnd", -1, -1, -1}));

TEST_F(LogicNodes, XorOfTwoOnesFillsAsZeroAndTheWireRunsInTheZeroColour) {
    Load("GateXor", "false");
    Strike("Board/A", kOne);
    Strike("Board/B", kOne);
    gate_->CalculateStart();
    Frames(2);
    EXPECT_TRUE(Shows("Board/A", "Empty_One"));
    EXPECT_TRUE(Shows("Board/B", "Empty_One"));
    // Two frames in, the leaves are filling and the root must still wait, which shows the order
    // from the bottom up.
    EXPECT_FALSE(Shows("Board/Root", "Empty_Zero")) << "the gate fills only after both subtrees";
    ASSERT_GT(FramesUntil([&] { return Shows("Board/Root", "Empty_Zero"); }), 0);
    EXPECT_EQ(root->storedData, std::optional<bool>(false));
    Seconds(0.3f);
    auto* wire = Get<WireController>("Board/Root/Wire");
    ASSERT_TRUE(wire);
    EXPECT_GT(wire->wireZeroPercentage, 0.3f);
    // 1 XOR 1 is 0, so the wire advances on its zero share and the one share stays at 0.
    EXPECT_FLOAT_EQ(wire->wireOnePercentage, 0);
}

TEST_F(LogicNodes, AnEmptyInputBlinksOnItsPathAndLocksNothing) {
    Load("GateOr");
    Strike("Board/B", kOne);  // only the right child holds a bit
    root->storedData = true;  // an older result survives a failed evaluation
    gate_->CalculateStart();
    Frames(1);
    EXPECT_TRUE(Shows("Board/A", "Empty_Blink"));
    EXPECT_TRUE(Shows("Board/Root", "Empty_Blink"));
    EXPECT_FALSE(Shows("Board/B", "Empty_Blink"));
    EXPECT_EQ(root->storedData, std::optional<bool>(true));
    // A failed evaluation leaves the barrier ready, so the player can fill the block and try again
    // at once.
    EXPECT_FALSE(gate_->notReadyForCalculate);
    EXPECT_FALSE(Get<InputBlock>("Board/B")->isLocked);
    // The root and every node on the path played the empty sound; the gate twice (its failure, its blink).
    int empties = 0;
    // The total of 3 is one sound for A and two for the root; B holds a bit, lies off the path and
    // stays silent.
    for (auto& s : sounds())
        if (s.clip == "sfx/logic_empty") ++empties;
    EXPECT_EQ(empties, 3);
}

TEST_F(LogicNodes, AWrongResultLocksForItsBlinkThenCanBeJudgedAgain) {
    // 1 AND 0 gives 0, which misses the target of true.
    Load("GateAnd", "true");
    Strike("Board/A", kOne);
    Strike("Board/B", kZero);
    gate_->CalculateStart();
    Frames(1);
    EXPECT_TRUE(Get<InputBlock>("Board/A")->isLocked);
    Strike("Board/B", kOne);  // refused while locked
    EXPECT_EQ(Get<InputBlock>("Board/B")->storedData, std::optional<bool>(false));

    const int toBlink = FramesUntil([&] { return Shows("Board/Root", "Zero_Wrong"); });
    ASSERT_GT(toBlink, 0);
    // Each node keeps its own bit in the wrong blink, so A shows One_Wrong although the result was
    // 0.
    EXPECT_TRUE(Shows("Board/A", "One_Wrong"));
    EXPECT_TRUE(Shows("Board/B", "Zero_Wrong"));
    const int toUnlock = FramesUntil([&] { return !Get<InputBlock>("Board/A")->isLocked; });
    // Half a second at 60 frames a second is 30, give or take the frame in which the wait starts.
    EXPECT_NEAR(toUnlock, 30, 1) << "locked for the half second after the wrong blink";
    EXPECT_FALSE(gate_->opened);
    EXPECT_FALSE(gate_->notReadyForCalculate);

    // The lock is gone before the blink is over, and a block still refuses hits while it animates.
    // Without this wait the next strike would be lost.
    Seconds(0.6f);  // the wrong blink plays out
    Strike("Board/B", kOne);
    EXPECT_EQ(Get<InputBlock>("Board/B")->storedData, std::optional<bool>(true));
    // With B now at 1 the AND gives 1 and meets the target.
    gate_->CalculateStart();
    ASSERT_GT(FramesUntil([&] { return gate_->opened; }), 0);
}

TEST_F(LogicNodes, ARightResultOpensHalfASecondAfterTheRightBlink) {
    Load("GateAnd", "true");
    Strike("Board/A", kOne);
    Strike("Board/B", kOne);
    gate_->CalculateStart();
    ASSERT_GT(FramesUntil([&] { return Shows("Board/Root", "One_Right"); }), 0);
    EXPECT_EQ(Find("Barrier")->layer(), engine::Layers::NameToLayer("Default"));
    auto* blocker = Find("Barrier")->GetComponent<engine::Collider>();
    // The blink alone does not open the way: the collider stays on until the half second has
    // passed.
    EXPECT_TRUE(blocker->enabled());
    const int toOpen = FramesUntil([&] { return gate_->_finished; });
    EXPECT_NEAR(toOpen, 30, 1);
    EXPECT_FALSE(blocker->enabled()) << "the open gate lets the hero through";
    // The animator is read two frames after the barrier reports that it is finished.
    Frames(2);
    EXPECT_TRUE(Shows("Barrier", "Opening"));
    EXPECT_FALSE(Get<InputBlock>("Board/A")->isLocked);
    // Later calls change nothing.
    gate_->CalculateStart();
    // After opening the flag stays set, which is what turns later calls away.
    EXPECT_TRUE(gate_->notReadyForCalculate);
}

TEST_F(LogicNodes, BlocksIgnoreHitsWithoutABitWhileAnimatingOrLocked) {
    Load("GateAnd");
    Strike("Board/A", kNoBit);
    EXPECT_FALSE(Get<InputBlock>("Board/A")->storedData.has_value()) << "an attack without a bit";
    Strike("Board/A", kOne);
    EXPECT_EQ(Get<InputBlock>("Board/A")->storedData, std::optional<bool>(true));
    gate_->CalculateStart();  // B is empty: A blinks nothing, B blinks
    Frames(1);
    Strike("Board/B", kZero);
    EXPECT_FALSE(Get<InputBlock>("Board/B")->storedData.has_value()) << "while its blink plays";
    // Long enough for the empty blink to end, after which the same strike is accepted.
    Seconds(0.8f);
    Strike("Board/B", kZero);
    EXPECT_EQ(Get<InputBlock>("Board/B")->storedData, std::optional<bool>(false));
    // Locks the block directly, without a judgement, so the lock is the one reason left for
    // refusing the strike.
    Get<InputBlock>("Board/A")->ChildLockSet(true);
    Strike("Board/A", kZero);
    EXPECT_EQ(Get<InputBlock>("Board/A")->storedData, std::optional<bool>(true)) << "while locked";
}

TEST_F(LogicNodes, APreAssignedBlockShowsItsBitAndALaterHitOverwritesIt) {
    LoadSceneText(std::string(R"(
objects:
  - {name: A, template: circuits/InputBlock, set: {InputBlock.PreAssignState: one}}
)") + kBlade);
    Frames(10);
    auto* a = Get<InputBlock>("A");
    EXPECT_EQ(a->GetResult(), std::optional<bool>(true));
    EXPECT_EQ(Find("A")->GetComponent<engine::SpriteRenderer>()->sprite->name, "circuit/block_one");
    Strike("A", kZero);
    EXPECT_EQ(a->GetResult(), std::optional<bool>(false));
}

// The lock waits for animations to end, so a node that has no animator must count as done at once.
// 1 OR 0 gives 1, the target, and the gate opens.
TEST_F(LogicNodes, NodesWithoutAnAnimatorOrWithADisabledOneDoNotHoldTheLock) {
    // A bare tree: no templates, no animators at all.
    LoadSceneText(std::string(R"(
objects:
  - {name: A, components: [{InputBlock: {PreAssignState: one}}]}
  - {name: B, components: [{InputBlock: {PreAssignState: zero}}]}
  - {name: Root, components: [{LogicGate: {type: OR, LChild: {ref: A}, RChild: {ref: B}}}]}
  - {name: Gate, components: [{GateController: {logicGate: {ref: Root}, target: true}}]}
)"));
    Get<GateController>("Gate")->CalculateStart();
    const int frames = FramesUntil([&] { return Get<GateController>("Gate")->opened; });
    EXPECT_GT(frames, 0);
    // Under a second, so the judgement did not sit out a long wait for animations that do not
    // exist.
    EXPECT_LT(frames, 60);
    EXPECT_FALSE(Get<InputBlock>("A")->isLocked);
}

TEST_F(LogicNodes, AFillThatNeverEndsIsCutOffAndTheTreeUnlocks) {
    Load("GateAnd", "true");
    Strike("Board/A", kOne);
    Strike("Board/B", kOne);
    // At speed 0 the clip's time stands still, so B can not report its fill as done.
    Find("Board/B")->GetComponent<engine::AnimationController>()->speed = 0;  // its fill would never end
    gate_->CalculateStart();
    // The wait may take up to 10 seconds here instead of the usual 5, as it includes the time
    // before the fill is given up. The verdict does not suffer: 1 AND 1 still opens the gate.
    const int frames = FramesUntil([&] { return gate_->opened; }, 10);
    EXPECT_GT(frames, 0);
    EXPECT_FALSE(Get<InputBlock>("Board/B")->isLocked);
    EXPECT_TRUE(Logged("fill animation did not finish", engine::LogLevel::Warning));
}

TEST_F(LogicNodes, ANotGateWithARightChildIsRefusedOnEveryEvaluation) {
    // The shared scene wires both children, which a NOT gate refuses. Both blocks are struck so
    // that an empty input can not be the cause of the missing result.
    Load("GateNot");
    Strike("Board/A", kOne);
    Strike("Board/B", kOne);
    EXPECT_FALSE(root->GetResult().has_value());
    EXPECT_TRUE(Logged("Only LChild can have value when operator is NOT!!!!", engine::LogLevel::Error));
}

TEST_F(LogicNodes, BlinkingAThreeLevelTreeReachesEveryNodeRootFirst) {
    LoadSceneText(std::string(R"(
objects:
  - {name: A, template: circuits/InputBlock, set: {InputBlock.PreAssignState: one}}
  - {name: B, template: circuits/InputBlock, set: {InputBlock.PreAssignState: zero}}
  - {name: C, template: circuits/InputBlock, set: {InputBlock.PreAssignState: one}}
  - {name: Low, template: circuits/GateOr, set: {LogicGate.LChild: {ref: A}, LogicGate.RChild: {ref: B}}}
  - {name: Top, template: circuits/GateAnd, set: {LogicGate.LChild: {ref: Low}, LogicGate.RChild: {ref: C}}}
)") + kBlade);
    Frames(10);
    auto* top = Get<LogicGate>("Top");
    // Low gives 1 OR 0 = 1, and Top gives 1 AND 1 = 1. The evaluation comes first so that both
    // gates hold a bit to blink with.
    ASSERT_EQ(top->GetResult(), std::optional<bool>(true));
    const size_t before = sounds().size();
    // No frame runs before the checks, so one call on the root reaches all three levels. B blinks
    // as Zero_Right: the verdict is shared, the bit is its own.
    top->BlinkRight();
    EXPECT_TRUE(Shows("Top", "One_Right"));
    EXPECT_TRUE(Shows("Low", "One_Right"));
    EXPECT_TRUE(Shows("A", "One_Right"));
    EXPECT_TRUE(Shows("B", "Zero_Right"));
    EXPECT_TRUE(Shows("C", "One_Right"));
    // Five nodes and five sounds, so no node was reached twice.
    EXPECT_EQ(sounds().size() - before, 5u);
}

TEST_F(LogicNodes, AWiringLoopIsRefusedWhenTheSceneLoads) {
    const std::string loop = R"(
objects:
  - {name: A, components: [{LogicGate: {type: NOT, LChild: {ref: B}}}]}
  - {name: B, components: [{LogicGate: {type: NOT, LChild: {ref: C}}}]}
  - {name: C, components: [{LogicGate: {type: NOT, LChild: {ref: A}}}]}
)";
    // Caught by hand instead of with EXPECT_THROW, because the message matters: it must name the
    // scene and the cause. The search is case sensitive, so "makes a loop" does not satisfy the
    // check for the scene name.
    try {
        LoadSceneText(loop, "Loop");
        FAIL() << "a gate that is its own descendant was accepted";
    } catch (const engine::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Loop"), std::string::npos) << what;
        EXPECT_NE(what.find("makes a loop"), std::string::npos) << what;
    }
    // The shortest loop, a gate that is its own left child, is refused as well.
    EXPECT_THROW(LoadSceneText("objects:\n  - {name: S, components: [{LogicGate: {type: NOT, LChild: {ref: S}}}]}\n"),
                 engine::DataError);
}

}  // namespace
}  // namespace circuittest
