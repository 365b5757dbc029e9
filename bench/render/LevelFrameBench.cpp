// CPU time of one frame of a real level with the software renderer at 1280x720: the draw alone, and the
// whole frame (behaviours, physics, camera, draw) with the hero standing at its start, and the heap
// allocations of a draw: the engine's own (operator new) and the C libraries' (malloc, mostly SDL's). Run before and
// after a change to what a level draws, e.g. its backdrop layers. Scenes are the arguments (names of the
// build or YAML files), every level and the title when none: bench_levelframe Level1 /tmp/Level1_before.yaml
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessScene.h"

namespace {

using namespace engine;

constexpr int kWarmupFrames = 240;  // the scene's 3 s fade-in is over, caches filled

struct LevelRun {
    explicit LevelRun(const std::string& name) : scene(name) {
        if (!scene.loaded()) return;
        scene.Frames(kWarmupFrames);
        render = scene.runtime().GetSystem<RenderSystem>();
    }
    bench::HeadlessScene scene;
    RenderSystem* render = nullptr;
};

void BM_LevelDraw(benchmark::State& state, const char* scene) {
    LevelRun run(scene);
    if (!run.render) {
        state.SkipWithError("scene did not load");
        return;
    }
    run.render->DrawFrame();  // the first draw finds the fonts and makes the textures
    const bool trace = std::getenv("BENCH_ALLOC_TRACE") != nullptr;  // see bench/resolve_alloc_trace.py
    bench::AllocationScope allocations;
    for (auto _ : state) {
        bench::SetTracing(trace);
        run.render->DrawFrame();
        bench::SetTracing(false);
        benchmark::ClobberMemory();
    }
    const bench::AllocationCounts n = allocations.Since();
    const double draws = static_cast<double>(state.iterations());
    state.counters["renderers"] = run.render->lastDrawnCount();
    state.counters["news/draw"] = static_cast<double>(n.news) / draws;
    state.counters["mallocs/draw"] = static_cast<double>(n.mallocs) / draws;
}

void BM_LevelFrame(benchmark::State& state, const char* scene) {
    LevelRun run(scene);
    if (!run.render) {
        state.SkipWithError("scene did not load");
        return;
    }
    run.render->drawEveryFrame = true;
    for (auto _ : state) run.scene.Frames(1);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> scenes(argv + 1, argv + argc);
    if (scenes.empty()) scenes = {"TitleScene", "Level1", "Level2", "Boss1", "Level3", "Level4", "Level5", "Boss2"};
    for (const std::string& s : scenes) {
        benchmark::RegisterBenchmark(("LevelDraw/" + s).c_str(), [s](benchmark::State& st) {
            BM_LevelDraw(st, s.c_str());
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LevelFrame/" + s).c_str(), [s](benchmark::State& st) {
            BM_LevelFrame(st, s.c_str());
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
