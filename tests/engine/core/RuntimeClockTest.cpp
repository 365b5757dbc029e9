// The clocks and the recorder belong to a runtime: a second one (a tool, a nested test) starts its own and
// leaves the first's alone, and Time always reads the one running.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using engine::Runtime;
using engine::Time;

class RuntimeClock : public gctest::EngineFixture {};

TEST_F(RuntimeClock, ANestedRuntimeKeepsItsOwnClocksAndRecorder) {
    Frames(3);
    const float outerTime = Time::time();
    ASSERT_GT(outerTime, 0.f);
    {
        Runtime inner;
        EXPECT_EQ(Time::frameCount(), 0) << "a new runtime starts its own clock";
        EXPECT_FALSE(inner.recorder().recording) << "only the fixture's runtime records";
        Time::SetTimeScale(0.5f);
        inner.Frame(0.05f);
        EXPECT_FLOAT_EQ(Time::time(), 0.025f);
        EXPECT_FLOAT_EQ(rt().clock().timeScale, 1.f) << "the scale was the inner runtime's";
    }
    EXPECT_EQ(Time::frameCount(), 3) << "the outer clock went on untouched";
    EXPECT_FLOAT_EQ(Time::time(), outerTime);
    EXPECT_TRUE(rt().recorder().recording);
}

TEST(RuntimeClockWithoutRuntime, ReadsTheStartAndIgnoresAScale) {
    ASSERT_EQ(Runtime::CurrentOrNull(), nullptr);
    Time::SetTimeScale(0);
    EXPECT_EQ(Time::time(), 0.f);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.f / 60.f);
}
