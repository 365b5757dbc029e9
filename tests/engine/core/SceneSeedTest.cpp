// Every scene load restarts the random stream from the run's seed: a scene rolls the same whether the build
// led to it or it was loaded alone.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using SceneSeedTest = EngineFixture;

TEST_F(SceneSeedTest, EachLoadRollsFromTheRunsSeedWhateverCameBefore) {
    LoadSceneText("objects: []");
    const int first = engine::Random::Range(0, 1000000);
    for (int i = 0; i < 50; ++i) engine::Random::Range(0, 10);  // a scene that rolled a lot
    LoadSceneText("objects: []");
    EXPECT_EQ(engine::Random::Range(0, 1000000), first);
}

}  // namespace
}  // namespace gctest
