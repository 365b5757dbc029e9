// One fixed step of 200 dynamic boxes on a merged tile floor: through the engine (runtime fixed step,
// body/transform sync, contact dispatch) and the same bodies in a bare b2World, and the heap allocations
// the engine's step makes once the scene runs.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/AllocationCounter.h"

namespace {

// Builds the same pile of boxes twice, once from YAML in a runtime and once by direct Box2D calls,
// and times a step of each, apart and side by side. Both constructors run the settling steps, so
// timing starts after the initial drop. The box grid and size are shared, but the floor, sensor
// and mass are written separately for each scene: a change to one must be repeated in the other,
// or the ratio compares unequal work.
constexpr int kColumns = 20, kRows = 10;  // 200 boxes
constexpr float kBox = 0.8f, kFloorWidth = 60;
constexpr int kSettleSteps = 240;

float BoxX(int i) { return -10 + (i % kColumns) * 1.0f; }
// Box 45 is column 5, row 2, so it starts at (-5, 4). Centres are 1 apart and boxes 0.8 wide,
// which leaves gaps of 0.2 for the rows to fall through.
float BoxY(int i) {
    const int row = i / kColumns;
    return 2 + static_cast<float>(row);
}

std::string SceneText() {
    std::ostringstream s;
    s << "tiles:\n  origin: [-30, 0]\n  legend:\n    '#': {layer: Ground}\n  rows: |\n    "
      << std::string(static_cast<size_t>(kFloorWidth), '#') << "\nobjects:\n";
    // A trigger over the two bottom rows: its stays go out every step.
    s << "  - name: Area\n    position: [0, 2]\n    components: [{BoxCollider: {size: [24, 2], isTrigger: true}}]\n";
    for (int i = 0; i < kColumns * kRows; ++i)
        s << "  - name: B" << i << "\n    position: [" << BoxX(i) << ", " << BoxY(i)
          << "]\n    components: [{Body: {mass: 1}}, {BoxCollider: {size: [" << kBox << ", " << kBox << "]}}]\n";
    return s.str();
}

class StayCounter : public engine::Behaviour {
public:
    long stays = 0;
    void OnTriggerStay(engine::Collider&) override { ++stays; }
};

struct EngineScene {
    engine::Runtime rt;
    StayCounter* counter = nullptr;
    explicit EngineScene(bool keepAwake) {
        try {
            engine::ProjectFiles::LoadDefaults();
        } catch (const std::exception&) {
            // Without the project's layers the tile legend is refused; the bench then fails loudly below.
        }
        auto build =
            std::make_shared<engine::SceneBuild>(engine::SceneLoader::BuildSceneText(SceneText(), "bench.yaml"));
        rt.RequestSceneChange({"Bench", "bench.yaml", -1}, [build] { return std::move(build->roots); });
        rt.ApplyPendingSceneChange();
        // Left to sleep, boxes at rest drop out of the solver and the step gets much cheaper;
        // keepAwake measures the full load instead.
        rt.GetSystem<engine::PhysicsSystem>()->SetAllowSleeping(!keepAwake);
        // Attached before the settling steps, so its count includes them.
        if (engine::SceneObject* area = rt.FindByName("Area")) counter = area->AddComponent<StayCounter>();
        for (int i = 0; i < kSettleSteps; ++i) rt.FixedStepOnce();
    }
    void Step() { rt.FixedStepOnce(); }
};

struct BareScene {
    b2World world{b2Vec2(0, -9.81f)};
    explicit BareScene(bool keepAwake) {
        world.SetAllowSleeping(!keepAwake);
        b2BodyDef gd;
        gd.position.Set(0, 0.5f);
        b2Body* ground = world.CreateBody(&gd);
        b2PolygonShape floor;
        // SetAsBox takes half extents: this floor is 60 by 1 around y 0.5, with its top at y 1.
        floor.SetAsBox(kFloorWidth / 2, 0.5f);
        b2FixtureDef gf;
        gf.shape = &floor;
        gf.friction = 0.4f;
        ground->CreateFixture(&gf);
        b2BodyDef ad;
        ad.position.Set(0, 2);
        b2PolygonShape area;
        // Half extents again, matching the 24 by 2 trigger in the YAML.
        area.SetAsBox(12, 1);
        b2FixtureDef af;
        af.shape = &area;
        af.isSensor = true;
        world.CreateBody(&ad)->CreateFixture(&af);
        b2PolygonShape box;
        box.SetAsBox(kBox / 2, kBox / 2);
        for (int i = 0; i < kColumns * kRows; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(BoxX(i), BoxY(i));
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            b2MassData md;
            b->GetMassData(&md);
            // Density 1 gives a 0.8 by 0.8 box a mass of 0.64, so the inertia is scaled by 1 /
            // 0.64 = 1.5625 to suit mass 1. This must come before the mass is overwritten, or the
            // factor would be 1.
            md.I *= 1 / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
        }
        for (int i = 0; i < kSettleSteps; ++i) Step();
    }
    void Step() { world.Step(engine::Time::fixedDeltaTime(), 8, 3); }
};

void EngineStep(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0);
    // Counting is on only around each step, which keeps the setup and the benchmark loop out of
    // the figure.
    bench::SetCounting(false);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        bench::SetCounting(true);
        scene.Step();
        bench::SetCounting(false);
    }
    state.counters["allocs/step"] =
        static_cast<double>(allocations.Since().total()) / static_cast<double>(state.iterations());
    // The switch outlives this function, so it is turned back on for whatever runs next.
    bench::SetCounting(true);
    int awake = 0;
    for (b2Body* b = scene.rt.GetSystem<engine::PhysicsSystem>()->world().GetBodyList(); b; b = b->GetNext())
        awake += b->IsAwake() && b->GetType() == b2_dynamicBody;
    state.counters["awakeBodies"] = awake;
    // The divisor includes the settling steps because the counter saw them too: after 1000
    // iterations it is 1240.
    state.counters["stays/step"] = scene.counter ? static_cast<double>(scene.counter->stays) /
                                                       static_cast<double>(state.iterations() + kSettleSteps)
                                                 : 0;
}
BENCHMARK(EngineStep)->Arg(0)->Arg(1)->ArgName("keepAwake")->Unit(benchmark::kMicrosecond);

void BareStep(benchmark::State& state) {
    BareScene scene(state.range(0) != 0);
    for (auto _ : state) scene.Step();
}
BENCHMARK(BareStep)->Arg(0)->Arg(1)->ArgName("keepAwake")->Unit(benchmark::kMicrosecond);

// Both in one loop, alternating, so the ratio compares like with like on the same machine state.
void EngineOverBare(benchmark::State& state) {
    bool awake = state.range(0) != 0;
    EngineScene engineScene(awake);
    BareScene bareScene(awake);
    using Clock = std::chrono::steady_clock;
    double engineNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineScene.Step();
        auto t1 = Clock::now();
        bareScene.Step();
        auto t2 = Clock::now();
        // Summed separately because the benchmark's own time covers both steps together.
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    // Total nanoseconds to microseconds per step: 2,000,000 over 1000 iterations gives 2.
    state.counters["engine_us"] = engineNs / n / 1000;
    state.counters["bare_us"] = bareNs / n / 1000;
    state.counters["ratio"] = bareNs > 0 ? engineNs / bareNs : 0;
}
BENCHMARK(EngineOverBare)->Arg(0)->Arg(1)->ArgName("keepAwake")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
