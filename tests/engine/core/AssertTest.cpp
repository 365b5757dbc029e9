// The invariant check: it stops the program naming the place in builds that check, and costs nothing
// (its condition is not even evaluated) in builds that do not.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

TEST(AssertDeathTest, AFailureNamesFileLineConditionAndMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine::detail::AssertFailed("depth > 0", "released twice", "engine/core/Runtime.cpp", 42),
                 "engine/core/Runtime\\.cpp:42: assertion failed: depth > 0: released twice");
}

#if defined(GATECRASH_ASSERTS)
TEST(AssertDeathTest, ABrokenInvariantStopsAtItsOwnLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int depth = 0;
    EXPECT_DEATH(GATECRASH_ASSERT(depth > 0, "released twice"),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: depth > 0: released twice");
}

TEST(Assert, AHoldingInvariantIsCheckedOnce) {
    int checks = 0;
    GATECRASH_ASSERT(++checks == 1, "checked once");
    EXPECT_EQ(checks, 1);
}
#else
TEST(Assert, BuildsWithoutChecksDoNotEvaluateTheCondition) {
    int checks = 0;
    GATECRASH_ASSERT(++checks == 5, "never evaluated");
    EXPECT_EQ(checks, 0);
}
#endif

}  // namespace
