// Steady headless play of each level, the hero standing at its start ("Stand") or walking back and forth
// there, jumping and attacking with both bits ("Move"): heap allocations per frame (all of them, the C
// libraries' included), the share of frames that allocate and the most in one frame; the
// time of a whole frame, of the fixed step alone (with Box2D's share of it), and of a bare b2World::Step of
// the level's own world, which falls asleep once nothing drives it.
// Scenes are the arguments, every level of the game when none: the intro and the cut scenes are left out,
// as their play is a script that ends in the next scene, not a steady state. BENCH_ALLOC_TRACE=1 prints the
// call stack of every allocation during the measured frames (bench/resolve_alloc_trace.py groups and
// resolves them).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessScene.h"

namespace {

using namespace engine;

constexpr int kWarmupFrames = 600;  // fades, intro camera moves and first spawns are over by then
constexpr int kCycleFrames = 240;

// Four seconds, repeated: right with a Zero attack and a jump, then left with a One attack and a jump.
std::string MovingScript(int firstFrame, int frames) {
    std::string text;
    for (int f = firstFrame; f < firstFrame + frames; f += kCycleFrames) {
        auto at = [&](int offset, const char* event) { text += std::to_string(f + offset) + " " + event + "\n"; };
        at(0, "Move 1,0");
        at(30, "Attack_Zero 1");
        at(32, "Attack_Zero 0");
        at(60, "Jump 1");
        at(80, "Jump 0");
        at(120, "Move -1,0");
        at(150, "Attack_One 1");
        at(152, "Attack_One 0");
        at(180, "Jump 1");
        at(200, "Jump 0");
    }
    return text;
}

struct LevelPlay {
    LevelPlay(const std::string& name, bool moving) : scene(name) {
        if (!scene.loaded()) return;
        rt = &scene.runtime();
        if (moving)
            if (auto* input = rt->GetSystem<InputSystem>())
                input->SetScript(InputScript::Parse(MovingScript(Time::frameCount() + 1, 100000), "moving"));
        scene.Frames(kWarmupFrames);
        physics = rt->GetSystem<PhysicsSystem>();
    }
    bench::HeadlessScene scene;
    Runtime* rt = nullptr;
    PhysicsSystem* physics = nullptr;
};

void BM_LevelPlay(benchmark::State& state, const std::string& scene, bool moving) {
    LevelPlay play(scene, moving);
    if (!play.physics) {
        state.SkipWithError("scene did not load");
        return;
    }
    const bool trace = std::getenv("BENCH_ALLOC_TRACE") != nullptr;
    int64_t total = 0, most = 0, frames = 0, allocating = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        if (trace) bench::SetTracing(true);
        play.rt->Frame(Time::fixedDeltaTime());
        bench::SetTracing(false);
        const int64_t n = scope.Since().total();
        total += n;
        most = std::max(most, n);
        allocating += n > 0;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(total) / static_cast<double>(frames);
    state.counters["maxAllocs"] = static_cast<double>(most);
    state.counters["allocFrames%"] = 100.0 * static_cast<double>(allocating) / static_cast<double>(frames);
}

void BM_LevelFixedStep(benchmark::State& state, const std::string& scene) {
    LevelPlay play(scene, false);
    if (!play.physics) {
        state.SkipWithError("scene did not load");
        return;
    }
    b2World& world = play.physics->world();
    // Box2D's own share of each step (its profile's timer), beside the whole step's: what the engine and
    // the behaviours add to the world's cost, with the same bodies in the same motion.
    using Clock = std::chrono::steady_clock;
    double box2dMs = 0, stepNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        play.rt->FixedStepOnce();
        stepNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        box2dMs += world.GetProfile().step;
    }
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() != b2_staticBody;
    state.counters["box2d_us"] = box2dMs * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = box2dMs > 0 ? stepNs / (box2dMs * 1e6) : 0;
    state.counters["awake"] = awake;
    state.counters["bodies"] = world.GetBodyCount();
}

// The same world stepped by Box2D alone, with the engine's iteration counts.
void BM_LevelBareStep(benchmark::State& state, const std::string& scene) {
    LevelPlay play(scene, false);
    if (!play.physics) {
        state.SkipWithError("scene did not load");
        return;
    }
    b2World& world = play.physics->world();
    for (auto _ : state) world.Step(Time::fixedDeltaTime(), 8, 3);
    state.counters["bodies"] = world.GetBodyCount();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> scenes(argv + 1, argv + argc);
    if (scenes.empty()) scenes = {"Level1", "Level2", "Boss1", "Level3", "Level4", "Level5", "Boss2"};
    for (const std::string& s : scenes) {
        for (bool moving : {false, true})
            benchmark::RegisterBenchmark(("LevelPlay/" + s + (moving ? "/Move" : "/Stand")).c_str(),
                                         [s, moving](benchmark::State& st) { BM_LevelPlay(st, s, moving); })
                ->Iterations(3000)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("LevelFixedStep/" + s).c_str(), [s](benchmark::State& st) {
            BM_LevelFixedStep(st, s);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("LevelBareStep/" + s).c_str(), [s](benchmark::State& st) {
            BM_LevelBareStep(st, s);
        })->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
