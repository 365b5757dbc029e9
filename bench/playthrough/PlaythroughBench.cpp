// The whole game as tests/app/WholeGameTest plays it (tests/scenes/whole_game_playthrough.txt, seed 1,
// headless), every frame timed: the slowest frame, how many frames take longer than a 60 Hz frame, and on
// stderr the slowest frames with the scene they belong to and whether a scene change happened in them.
// "Headless" runs as the test does; "Played" also draws every frame and plays sound into SDL's dummy audio
// device, as a windowed run does (only with the argument "played"); "Warm" plays again with the assets the first play
// loaded. Frames run as fast as they can, except while a scene is being built during a fade: those take the 60 Hz frame
// time they take in play. BENCH_SLOWEST=N lists N frames (10).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/Scenes.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/core/SettingsApplier.h"
#include "game/core/SettingsStore.h"

namespace {

using namespace engine;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kFrameCap = 200000;

struct FrameCost {
    double ms = 0;
    int frame = 0;        // of the run
    int sceneFrame = 0;   // frames since the scene's load, 0 for the frame that loaded it
    std::string scene;    // the scene the frame ended in
    std::string leaving;  // the scene it replaced, when the frame changed scenes
};

std::vector<FrameCost> PlayThrough(bool played, bool warm) {
    if (!warm) Assets::ClearCache();  // as a fresh process starts
    ProjectFiles::LoadDefaults();
    InputActions::LoadDefault();
    InputScript script = InputScript::Load(Assets::SourceFolder() + "/../tests/scenes/whole_game_playthrough.txt");
    Random::Seed(1);
    SettingsStore::Open("");
    RuntimeOptions opts;
    opts.headless = true;
    opts.seed = 1;
    auto rt = std::make_unique<Runtime>(opts);
    auto settings = std::make_unique<SettingsApplier>();
    if (played) {
        if (auto* render = rt->GetSystem<RenderSystem>()) render->drawEveryFrame = true;
        if (auto* audio = rt->GetSystem<AudioSystem>()) audio->OpenDevice();
    }
    Runtime::SceneInfo info;
    std::string error;
    if (!Scenes::Resolve(0, info, error)) {
        Log::Error(error);
        return {};
    }
    Scenes::LoadNow(info);
    if (auto* input = rt->GetSystem<InputSystem>()) input->SetScript(std::move(script));

    std::vector<FrameCost> costs;
    costs.reserve(40000);
    int sceneStart = Time::frameCount();
    for (int f = 1; f <= kFrameCap && !rt->quitRequested(); ++f) {
        const int loads = rt->sceneLoadCount();
        const std::string before = Scenes::Active().name;
        auto t0 = std::chrono::steady_clock::now();
        rt->Frame(Time::fixedDeltaTime());
        auto t1 = std::chrono::steady_clock::now();
        FrameCost c;
        c.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        c.frame = Time::frameCount();
        c.scene = Scenes::Active().name;
        if (rt->sceneLoadCount() != loads) {
            sceneStart = Time::frameCount();
            c.leaving = before;
        }
        c.sceneFrame = Time::frameCount() - sceneStart;
        costs.push_back(std::move(c));
        // A scene is built during the fade before it: give that fade the time it takes at 60 Hz.
        if (Scenes::IsPreparing())
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(static_cast<int>(kFrameBudgetMs * 1000)));
    }
    settings.reset();
    rt.reset();
    return costs;
}

void BM_Playthrough(benchmark::State& state, const std::string& name, bool played, bool warm) {
    std::vector<FrameCost> costs;
    for (auto _ : state) costs = PlayThrough(played, warm);
    if (costs.empty()) {
        state.SkipWithError("the play-through did not start");
        return;
    }
    double worst = 0, worstChange = 0, total = 0;
    int slow = 0;
    for (const FrameCost& c : costs) {
        worst = std::max(worst, c.ms);
        if (!c.leaving.empty()) worstChange = std::max(worstChange, c.ms);
        slow += c.ms > kFrameBudgetMs;
        total += c.ms;
    }
    state.counters["frames"] = static_cast<double>(costs.size());
    state.counters["worstFrame_ms"] = worst;
    state.counters["worstChange_ms"] = worstChange;
    state.counters["slowFrames"] = slow;
    state.counters["meanFrame_ms"] = total / static_cast<double>(costs.size());

    const char* n = std::getenv("BENCH_SLOWEST");
    size_t listed = std::min(costs.size(), static_cast<size_t>(n ? std::max(0, std::atoi(n)) : 10));
    std::partial_sort(costs.begin(), costs.begin() + static_cast<std::ptrdiff_t>(listed), costs.end(),
                      [](const FrameCost& a, const FrameCost& b) { return a.ms > b.ms; });
    std::fprintf(stderr, "%s: slowest frames\n", name.c_str());
    for (size_t i = 0; i < listed; ++i) {
        const FrameCost& c = costs[i];
        if (!c.leaving.empty())
            std::fprintf(stderr, "  %8.2f ms  frame %6d  change %s -> %s\n", c.ms, c.frame, c.leaving.c_str(),
                         c.scene.c_str());
        else std::fprintf(stderr, "  %8.2f ms  frame %6d  %s frame %d\n", c.ms, c.frame, c.scene.c_str(), c.sceneFrame);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Drawing every frame takes about two minutes a play: only when asked ("bench_playthrough played").
    const bool withPlayed = argc > 1 && std::string(argv[1]) == "played";
    for (bool played : {false, true})
        for (bool warm : {false, true}) {
            if (played && !withPlayed) continue;
            std::string name =
                std::string(played ? "Playthrough/Played" : "Playthrough/Headless") + (warm ? "/Warm" : "");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& st) { BM_Playthrough(st, name, played, warm); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
