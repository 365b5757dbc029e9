// FixedStopwatch on the fixed-step clock: the strict comparisons at the split step, equal limits, Completion
// at its edges, Reset, and the limits set from scene data.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "game/combat/FixedStopwatch.h"
#include "support/EngineFixture.h"

using Common::FixedStopwatch;
using engine::Time;

namespace {

// Holds a stopwatch so scene data can set its limits.
class StopwatchHolder : public engine::Behaviour {
public:
    FixedStopwatch watch{0.25f, 0.5f};
    REFLECT_TYPE(StopwatchHolder)
};
REGISTER_COMPONENT(StopwatchHolder)
void StopwatchHolder::Reflect(engine::TypeBuilder<StopwatchHolder>& t) { t.Field("watch", &StopwatchHolder::watch); }

class FixedStopwatchTest : public gctest::EngineFixture {};

TEST_F(FixedStopwatchTest, ConstructorTakesCooldownFirstAndMeasuresFromTimeZero) {
    FixedStopwatch w(0.1f, 0.3f);
    EXPECT_FLOAT_EQ(w.cooldown, 0.1f);
    EXPECT_FLOAT_EQ(w.duration, 0.3f);
    EXPECT_EQ(w.timestamp(), 0.f);
    FixedSteps(6);  // 0.1 s: not yet past the cooldown, strictly
    EXPECT_NEAR(w.Elapsed(), 0.1f, 1e-6f);
    FixedSteps(1);
    EXPECT_TRUE(w.IsReady());
    EXPECT_FALSE(w.IsFinished());
}

TEST_F(FixedStopwatchTest, ZeroLimitsReadRunningForTheSplitStepOnly) {
    FixedSteps(3);
    FixedStopwatch w(0, 0);
    w.Split();
    EXPECT_EQ(w.Elapsed(), 0.f);
    EXPECT_FALSE(w.IsReady());
    EXPECT_FALSE(w.IsFinished());
    EXPECT_EQ(w.Completion(), 0.f);
    Frames(1);
    EXPECT_TRUE(w.IsReady());
    EXPECT_TRUE(w.IsFinished());
    EXPECT_EQ(w.Completion(), 1.f);  // zero duration: complete once any time passed
}

TEST_F(FixedStopwatchTest, QueriesOnlyChangeWhenAFixedStepRuns) {
    FixedStopwatch w(0, 0);
    w.Split();
    // A frame that is too short for a fixed step leaves the clock, and every answer, where they were.
    rt().Frame(Time::fixedDeltaTime() * 0.5f);
    EXPECT_FALSE(w.IsReady());
    rt().Frame(Time::fixedDeltaTime() * 0.5f);
    EXPECT_TRUE(w.IsReady());
}

TEST_F(FixedStopwatchTest, EqualCooldownAndDurationTurnTogether) {
    FixedStopwatch w(5 * Time::fixedDeltaTime(), 5 * Time::fixedDeltaTime());
    w.Split();
    for (int step = 1; step <= 8; ++step) {
        FixedSteps(1);
        EXPECT_EQ(w.IsReady(), w.IsFinished()) << "step " << step;
    }
    EXPECT_TRUE(w.IsFinished());
}

TEST_F(FixedStopwatchTest, CompletionIsClampedAndNegativeElapsedReadsZero) {
    FixedSteps(10);
    FixedStopwatch w(0, 0.5f);
    w.Split();
    FixedSteps(15);  // 0.25 s
    EXPECT_NEAR(w.Completion(), 0.5f, 1e-4f);
    FixedSteps(60);
    EXPECT_EQ(w.Completion(), 1.f);

    // A negative cooldown makes Reset put the start in the future.
    FixedStopwatch future(-3, 0);
    future.Reset();
    EXPECT_LT(future.Elapsed(), 0.f);
    EXPECT_EQ(future.Completion(), 0.f);
    EXPECT_FALSE(future.IsFinished());
}

TEST_F(FixedStopwatchTest, ResetIsLongFinishedAndASplitAfterItRunsAtOnce) {
    FixedSteps(4);
    FixedStopwatch w(0.3f, 0.7f);
    w.Split();
    w.Reset();
    EXPECT_NEAR(w.timestamp(), Time::fixedTime() - 0.3f - 0.7f - 1, 1e-5f);
    EXPECT_TRUE(w.IsReady());
    EXPECT_TRUE(w.IsFinished());
    EXPECT_EQ(w.Completion(), 1.f);
    w.Split();
    EXPECT_FALSE(w.IsReady());
    EXPECT_FALSE(w.IsFinished());
}

TEST_F(FixedStopwatchTest, SceneDataSetsTheLimitsButNotTheStartTime) {
    LoadSceneText(R"(
objects:
  - name: A
    components: [{StopwatchHolder: {watch: {cooldown: 0, duration: 0}}}]
  - name: B
    components: [{StopwatchHolder: {watch: {duration: 2}}}]
)");
    auto* a = Get<StopwatchHolder>("A");
    auto* b = Get<StopwatchHolder>("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->watch.cooldown, 0.f);
    EXPECT_EQ(a->watch.duration, 0.f);
    EXPECT_FLOAT_EQ(b->watch.cooldown, 0.25f);  // not given: the constructor's value stays
    EXPECT_FLOAT_EQ(b->watch.duration, 2.f);

    EXPECT_THROW(LoadSceneText(R"(
objects:
  - name: C
    components: [{StopwatchHolder: {watch: {_timestamp: 5}}}]
)"),
                 engine::DataError);
}

}  // namespace
