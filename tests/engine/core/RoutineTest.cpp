// Timed sequences: which clock each wait reads, when they end, and nesting.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Routine.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace engine;
using gctest::Probe;

// Starts coroutines on a Probe, runs frames and checks how far they got through local variables or
// the marks list. A routine runs up to its first wait as soon as it is started; later parts run
// while frames advance. It belongs to the behaviour it was started on, so disabling or destroying
// that behaviour ends it. Frames last 1/60 s, which is how waits in seconds turn into the frame
// numbers expected here.
class Routines : public gctest::EngineFixture {
public:
    Probe* probe = nullptr;
    std::vector<std::string> marks;
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneText("objects: [{name: A, components: [Probe]}]");
        probe = Get<Probe>("A");
    }
    // The text is taken by value so that the routine owns it across the wait; a reference to a
    // temporary string would be dead by then.
    Routine Mark(std::string what, float seconds) {
        co_await WaitForSeconds(seconds);
        marks.push_back(what);
    }
};

TEST_F(Routines, GameSecondsStopAtTimeScaleZeroRealSecondsDoNot) {
    bool game = false, real = false;
    // State goes in as parameters, not captures. The lambda object dies at the end of this
    // statement while the routine lives on, so captures would dangle; reference parameters still
    // name the test's locals.
    probe->StartRoutine([](bool& f) -> Routine {
        co_await WaitForSeconds(0.5f);
        f = true;
    }(game));
    probe->StartRoutine([](bool& f) -> Routine {
        co_await WaitForRealSeconds(0.5f);
        f = true;
    }(real));
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    // No game time passed during the 60 frames at scale 0, so the full half second is still to
    // run.
    Seconds(0.5f);
    EXPECT_TRUE(game);
}

TEST_F(Routines, WaitForSecondsResumesOnTheFrameTheTimeIsReached) {
    int frameSeen = 0;
    probe->StartRoutine([](int& f) -> Routine {
        co_await WaitForSeconds(0.5f);
        f = Time::frameCount();
    }(frameSeen));
    Frames(40);
    // A sum of frame times that fell short of 0.5 by a rounding error would give 31.
    EXPECT_EQ(frameSeen, 30);  // 0.5 s at 60 frames per second
}

TEST_F(Routines, ARoutineEndsWithItsBehaviour) {
    int ticks = 0;
    probe->StartRoutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame();
        }
    }(ticks));
    Frames(3);
    EXPECT_EQ(ticks, 4);  // once at start, then once per frame
    probe->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(rt().runningRoutineCount(), 0);
    probe->SetEnabled(true);
    probe->StartRoutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame();
        }
    }(ticks));
    // The new routine counted once when it started, from 4 to 5. Destroying its object before a
    // frame runs keeps it from counting again.
    Destroy(&probe->sceneObject());
    Frames(2);
    EXPECT_EQ(ticks, 5);
}

TEST_F(Routines, NestedRoutinesRunToTheirEndBeforeTheCallerGoesOn) {
    probe->StartRoutine([](Routines& self) -> Routine {
        self.marks.emplace_back("begin");
        co_await self.Mark("inner", 0.25f);
        self.marks.emplace_back("after");
        co_await self.Mark("second", 0.25f);
    }(*this));
    EXPECT_EQ(marks, (std::vector<std::string>{"begin"}));
    // Just past the first 0.25 s: "after" follows "inner" without a further wait, and the second
    // wait starts only then.
    Seconds(0.26f);
    EXPECT_EQ(marks, (std::vector<std::string>{"begin", "inner", "after"}));
    Seconds(0.25f);
    EXPECT_EQ(marks.back(), "second");
}

TEST_F(Routines, StopAllRoutinesFromInsideARoutineIsSafe) {
    int after = 0;
    probe->StartRoutine([](Probe* p, int& a) -> Routine {
        co_await NextFrame();
        // The routine is stopped while it is running. It still goes on to its next wait, but is
        // not resumed from there, so the count stays 0.
        p->StopAllRoutines();
        co_await NextFrame();
        ++a;
    }(probe, after));
    Frames(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(rt().runningRoutineCount(), 0);
}

TEST_F(Routines, WaitUntilAndFixedStepAndErrors) {
    bool go = false, done = false;
    int fixedSeen = 0;
    probe->StartRoutine([](bool& g, bool& d) -> Routine {
        co_await WaitUntil([&g] { return g; });
        d = true;
    }(go, done));
    probe->StartRoutine([](int& n) -> Routine {
        for (;;) {
            co_await NextFixedStep();
            ++n;
        }
    }(fixedSeen));
    probe->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("kaput");
    }());
    Frames(3);
    EXPECT_FALSE(done);
    // One step for each frame, although another routine threw during the first of them.
    EXPECT_EQ(fixedSeen, 3);
    go = true;
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Logged("routine failed: kaput", LogLevel::Error));
}

TEST_F(Routines, WaitForRoutineWaitsForRoutinesStartedElsewhereSideBySide) {
    LoadSceneText("objects: [{name: A, components: [Probe]}, {name: B, components: [Probe]}]");
    Probe* a = Get<Probe>("A");
    Probe* b = Get<Probe>("B");
    RoutineId slow = b->StartRoutine(Mark("slow", 0.5f));
    RoutineId quick = b->StartRoutine(Mark("quick", 0.25f));
    int endFrame = 0;
    a->StartRoutine([](RoutineId s, RoutineId q, int& end) -> Routine {
        // The longer one is waited for first, so the quick one has ended by the next line. Run one
        // after the other they would take 0.75 s, which is frame 45.
        co_await WaitForRoutine(s);
        co_await WaitForRoutine(q);  // already over: no further wait
        co_await WaitForRoutine(RoutineId{});
        end = Time::frameCount();
    }(slow, quick, endFrame));
    EXPECT_TRUE(b->IsRoutineRunning(slow));
    Frames(40);
    EXPECT_EQ(marks, (std::vector<std::string>{"quick", "slow"}));
    EXPECT_FALSE(b->IsRoutineRunning(slow));
    EXPECT_EQ(endFrame, 30) << "both ran side by side: the wait is the longer one";

    // A routine stopped before its end releases its waiter too.
    RoutineId forever = b->StartRoutine(Mark("never", 100));
    bool released = false;
    a->StartRoutine([](RoutineId f, bool& r) -> Routine {
        co_await WaitForRoutine(f);
        r = true;
    }(forever, released));
    Frames(2);
    EXPECT_FALSE(released);
    b->StopRoutine(forever);
    Frames(1);
    EXPECT_TRUE(released);
}

TEST_F(Routines, ARoutineInAnEndedOnesSlotAnswersOnlyToItsOwnId) {
    RoutineId first = probe->StartRoutine(Mark("first", 0));
    Frames(2);
    ASSERT_FALSE(probe->IsRoutineRunning(first));
    int ticks = 0;
    RoutineId second = probe->StartRoutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame();
        }
    }(ticks));
    EXPECT_NE(first.value, second.value);
    // The old id must not reach the second routine, which goes on to 4 ticks: one at its start and
    // three from the frames.
    probe->StopRoutine(first);  // names an ended routine, whatever took its slot
    EXPECT_FALSE(probe->IsRoutineRunning(first));
    Frames(3);
    EXPECT_TRUE(probe->IsRoutineRunning(second));
    EXPECT_EQ(ticks, 4);
}

TEST_F(Routines, FramesLeftByEndedRoutinesServeLaterOnesWithoutSharing) {
    // Routines of a small and of a large frame side by side, round after round: each checks its own locals
    // after a wait, which a frame handed to two live routines at once would spoil.
    int spoiled = 0, finished = 0;
    auto small = [](int id, int& bad, int& done) -> Routine {
        int mine = id;
        co_await NextFrame();
        bad += mine != id;
        ++done;
    };
    auto large = [](int id, int& bad, int& done) -> Routine {
        std::array<int, 1000> mine{};  // past the sizes whose frames are kept
        mine.fill(id);
        co_await NextFrame();
        for (int v : mine) bad += v != id;
        ++done;
    };
    for (int round = 0; round < 5; ++round) {
        // Within a round the four ids differ, for example 20 to 23 in round 2, so a frame shared
        // between two of them would show a wrong number.
        for (int i = 0; i < 4; ++i) probe->StartRoutine(small(round * 10 + i, spoiled, finished));
        probe->StartRoutine(large(round, spoiled, finished));
        // Two frames let the whole round end, so its frames are free for the next round. Five
        // rounds of 4 + 1 routines make the 25 expected below.
        Frames(2);
    }
    EXPECT_EQ(finished, 25);
    EXPECT_EQ(spoiled, 0);
    EXPECT_EQ(rt().runningRoutineCount(), 0);
}
