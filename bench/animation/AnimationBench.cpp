// 200 animation controllers and 50 frame animations advanced by one 60 Hz frame: time per frame and heap
// allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "support/AllocationCounter.h"

namespace {

// Speed moves a controller between Idle and Run around 0.5, and Hit sends it to Hurt from any
// state until that clip has played through. The Glow tracks address a child object by name, so
// each animated object needs one.
const char* kGraph = R"(
parameters: {Speed: float, Hit: trigger}
clips:
  Idle:
    length: 1
    tracks:
      - {property: position, keys: [[0, [0, 0]], [0.5, [0, 0.2]], [1, [0, 0]]]}
      - {path: Glow, property: active, keys: [[0, true], [0.5, false]]}
  Run:
    length: 0.4
    tracks:
      - {property: rotation, keys: [[0, -5], [0.2, 5], [0.4, -5]]}
      - {property: scale, keys: [[0, [1, 1]], [0.2, [1.1, 0.9]], [0.4, [1, 1]]]}
  Hurt:
    length: 0.3
    tracks:
      - {path: Glow, property: active, keys: [[0, false]]}
layers:
  - states: [{name: Idle, clip: Idle, loop: true}, {name: Run, clip: Run, loop: true}, {name: Hurt, clip: Hurt}]
    transitions:
      - {from: Any State, to: Hurt, conditions: [{param: Hit, mode: if}]}
      - {from: Hurt, to: Idle, exitTime: 1}
      - {from: Idle, to: Run, duration: 0.1, conditions: [{param: Speed, mode: greater, value: 0.5}]}
      - {from: Run, to: Idle, duration: 0.1, conditions: [{param: Speed, mode: less, value: 0.5}]}
)";

// The benchmark changes only `moving`, so the runners swap between run and idle while `grounded`
// keeps its default of true.
const char* kFrames = R"(
drivers: {moving: bool, grounded: {type: bool, default: true}}
animations:
  - {name: idle, fps: 4, frames: [{}, {}]}
  - {name: run, fps: 12, frames: [{drivers: {run: 0}}, {drivers: {run: 16}}, {}, {drivers: {run: 36}}]}
  - {name: air, frames: [{}]}
rules:
  - {animation: air, when: {grounded: false}}
  - {animation: run, when: {moving: true}}
  - {animation: idle}
)";

void BM_AnimationFrame(benchmark::State& state) {
    engine::Runtime rt;
    // Each text is parsed once and the result given to all components of its kind, so parsing
    // stays out of the measured loop.
    auto graph = engine::AnimationGraph::FromText(kGraph);
    auto frames = engine::FrameAnimationData::FromText(kFrames);
    std::vector<engine::AnimationController*> ctrls;
    std::vector<engine::FrameAnimation*> anims;
    for (int i = 0; i < 200; ++i) {
        auto* o = rt.CreateObject("Enemy" + std::to_string(i));
        rt.CreateObject("Glow", o);
        auto* c = o->AddComponent<engine::AnimationController>();
        c->graph = graph;
        ctrls.push_back(c);
    }
    for (int i = 0; i < 50; ++i) {
        auto* o = rt.CreateObject("Runner" + std::to_string(i));
        o->AddComponent<engine::SpriteRenderer>();
        auto* f = o->AddComponent<engine::FrameAnimation>();
        f->data = frames;
        anims.push_back(f);
    }
    auto* sys = rt.GetSystem<engine::AnimationSystem>();
    // Hashed once here, so the steps pass ids and do no string work.
    const int speedId = engine::AnimationController::StringToHash("Speed");
    const int hitId = engine::AnimationController::StringToHash("Hit");
    const int movingId = engine::FrameAnimation::StringToHash("moving");
    long frame = 0;
    auto step = [&] {
        ++frame;
        for (size_t i = 0; i < ctrls.size(); ++i) {
            // Speed flips every 40 frames between 0 and 1, on either side of the graph's 0.5
            // threshold. Adding `i` puts neighbours in opposite phase: at frame 40 controller 0
            // gets 1 and controller 1 gets 0, so both states are busy in each frame.
            ctrls[i]->SetFloat(speedId, ((frame / 40 + static_cast<long>(i)) % 2) ? 1.f : 0.f);
            // Spreads the hits out: controller 0 is hit at frame 97, controller 1 at 96. With 200
            // controllers, two or three are hit in each frame.
            if ((frame + static_cast<long>(i)) % 97 == 0) ctrls[i]->SetTrigger(hitId);
        }
        for (size_t i = 0; i < anims.size(); ++i)
            anims[i]->SetBool(movingId, ((frame / 30 + static_cast<long>(i)) % 2) != 0);
        // Advances the animation system alone with a fixed step, so other systems cost nothing
        // here and the work does not depend on the machine's speed.
        sys->Advance(1.f / 60.f);
    };
    for (int i = 0; i < 600; ++i) step();  // warm up: every state, transition and frame visited
    // Opened after the warm-up, so building the objects and first-use growth are not counted.
    bench::AllocationScope allocations;
    long frames0 = frame;
    for (auto _ : state) step();
    // `frame` already stands at 600 after the warm-up, so only the frames stepped since then
    // divide the total.
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Since().total()) / static_cast<double>(frame - frames0);
    // Both counts come from the system itself, not the loop bounds above, so they show what it
    // holds.
    state.counters["controllers"] = static_cast<double>(sys->controllerCount());
    state.counters["frameAnims"] = static_cast<double>(sys->frameAnimationCount());
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
