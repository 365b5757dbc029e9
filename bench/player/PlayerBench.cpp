// The hero's fixed step: heap allocations inside PlayerController::FixedUpdate in steady state (standing,
// walking, jumping, the standing combo), counted with a replaced global operator new, and the time of the
// hero's update, of a whole fixed step with the hero, and of raw Box2D stepping the same world.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/player/PlayerController.h"
#include "support/AllocationCounter.h"

namespace {

// Walked right before and right after the hero (behaviours run in the order they were added), so only the
// hero's FixedUpdate is counted.
class CountOn : public engine::Behaviour {
public:
    void FixedUpdate() override { bench::SetCounting(true); }
    REFLECT_TYPE(CountOn)
};
REGISTER_COMPONENT(CountOn)
void CountOn::Reflect(engine::TypeBuilder<CountOn>&) {}

class CountOff : public engine::Behaviour {
public:
    void FixedUpdate() override { bench::SetCounting(false); }
    REFLECT_TYPE(CountOff)
};
REGISTER_COMPONENT(CountOff)
void CountOff::Reflect(engine::TypeBuilder<CountOff>&) {}

std::string SceneText() {
    std::string blades, fields;
    const char* kinds[] = {"ComboSingle", "ComboDouble", "ComboTriple", "Run", "Spin", "AirCharged", "GroundCharged"};
    for (const char* k : kinds)
        for (const char* bit : {"Zero", "One"}) {
            std::string name = std::string(k) + "_" + bit;
            fields += "\n          " + std::string(k) + "Blade_" + bit + ": {ref: Hero/Blade/" + name + "}";
            blades +=
                "\n          - {name: " + name +
                ", active: false, components: [{PlayerAttack: {}}], children: "
                "[{name: Hitbox, layer: IsTrigger, components: [{BoxCollider: {isTrigger: true, size: [1.6, 1.4], "
                "offset: [0.9, 0]}}]}]}";
        }
    return R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [100, 1]}}]
  - name: Wall
    position: [6, 3]
    layer: Wall
    components: [{BoxCollider: {size: [1, 6]}}]
  - {name: On, components: [{CountOn: {}}]}
  - name: Hero
    tag: Player
    layer: Player
    position: [0, 0.91]
    components:
      - Body: {bodyType: Dynamic, mass: 1, gravityScale: 0, freezeRotation: true}
      - BoxCollider: {size: [0.8, 1.8], friction: 0}
      - PlayerController:
          Blade: {ref: Hero/Blade})" +
           fields + R"(
      - PlayerHealth: {}
    children:
      - name: Blade
        children:)" +
           blades + R"(
  - {name: Off, components: [{CountOff: {}}]}
)";
}

struct World {
    engine::Runtime rt;
    Player::PlayerController* pc = nullptr;
    World() {
        engine::ProjectFiles::LoadDefaults();
        auto build =
            std::make_shared<engine::SceneBuild>(engine::SceneLoader::BuildSceneText(SceneText(), "bench.yaml"));
        rt.RequestSceneChange({"Bench", "bench.yaml", -1}, [build] { return std::move(build->roots); });
        rt.ApplyPendingSceneChange();
        pc = rt.FindByName("Hero")->GetComponent<Player::PlayerController>();
        Frames(10);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(engine::Time::fixedDeltaTime());
    }
    static engine::InputValue Button(bool down) { return engine::InputValue{{down ? 1.f : 0.f, 0}}; }
};

// One cycle of each scenario, with the input given between frames as the input layer gives it.
void Idle(World& w) { w.Frames(60); }
void Walk(World& w) {
    w.pc->OnMove(engine::Vec2{1, 0});
    w.Frames(60);  // runs into the wall: walking, then wall contact
    w.pc->OnMove(engine::Vec2{-1, 0});
    w.Frames(60);
    w.pc->OnMove(engine::Vec2{0, 0});
    w.Frames(10);
}
void Jump(World& w) {
    w.pc->OnJump(World::Button(true));
    w.Frames(10);
    w.pc->OnJump(World::Button(false));
    w.pc->OnJump(World::Button(true));  // the air jump
    w.Frames(10);
    w.pc->OnJump(World::Button(false));
    w.Frames(60);
}
// Every attack end switches its blade object off inside the step.
void Combo(World& w) {
    for (int i = 0; i < 3; ++i) {
        w.pc->OnAttack_Zero(World::Button(true));
        w.pc->OnAttack_Zero(World::Button(false));
        w.Frames(9);
    }
    w.Frames(40);
    w.pc->OnMove(engine::Vec2{1, 0});
    w.Frames(3);
    w.pc->OnAttack_One(World::Button(true));  // run slash
    w.pc->OnAttack_One(World::Button(false));
    w.Frames(5);
    w.pc->OnMove(engine::Vec2{0, 0});
    w.Frames(10);
}

template <void (*Scenario)(World&)> void HeroFixedUpdateAllocations(benchmark::State& state) {
    World w;
    bench::SetCounting(false);
    Scenario(w);  // warm-up: buffers and caches reach their steady size
    bench::AllocationScope allocations;
    long steps = 0;
    for (auto _ : state) {
        long before = engine::Time::fixedStepCount();
        Scenario(w);
        steps += engine::Time::fixedStepCount() - before;
    }
    bench::SetCounting(false);
    const int64_t count = allocations.Since().total();
    bench::SetCounting(true);
    state.counters["allocs"] = static_cast<double>(count);
    state.counters["steps"] = static_cast<double>(steps);
    if (count != 0) {
        std::fprintf(stderr, "%ld allocations in %ld hero steps\n", static_cast<long>(count), steps);
        state.SkipWithError("the hero's FixedUpdate allocated in steady state");
    }
}
BENCHMARK_TEMPLATE(HeroFixedUpdateAllocations, Idle)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(HeroFixedUpdateAllocations, Walk)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(HeroFixedUpdateAllocations, Jump)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(HeroFixedUpdateAllocations, Combo)->Iterations(20)->Unit(benchmark::kMillisecond);

// The controller's own step (contacts, movement) on a hero walking along the floor.
void HeroFixedUpdate(benchmark::State& state) {
    World w;
    w.pc->OnMove(engine::Vec2{1, 0});
    w.Frames(3);
    for (auto _ : state) w.pc->FixedUpdate();
}
BENCHMARK(HeroFixedUpdate)->Unit(benchmark::kNanosecond);

// A whole fixed step of the little world: the hero's update, the other behaviours and the physics step.
void FixedStepWithHero(benchmark::State& state) {
    World w;
    w.pc->OnMove(engine::Vec2{1, 0});
    w.Frames(3);
    bool right = true;
    int n = 0;
    for (auto _ : state) {
        if (++n % 60 == 0) w.pc->OnMove(engine::Vec2{(right = !right) ? 1.f : -1.f, 0});
        w.rt.FixedStepOnce();
    }
}
BENCHMARK(FixedStepWithHero)->Unit(benchmark::kMicrosecond);

// Box2D alone stepping the same world, with the settings the physics system uses.
void RawBox2DStep(benchmark::State& state) {
    World w;
    b2World& world = w.rt.GetSystem<engine::PhysicsSystem>()->world();
    for (auto _ : state) world.Step(engine::Time::fixedDeltaTime(), 8, 3);
}
BENCHMARK(RawBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
