// Loading a 2,000-object scene from YAML, and one frame of it with one trivial behaviour per object.
#include <benchmark/benchmark.h>

#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace {

// Writes scene YAML in which each object carries one rotating component, then uses it for two
// measurements. The first parses the text and builds the object tree on every iteration, with no
// runtime involved. The second hands one finished tree to a runtime before timing starts and then
// measures frames only.
class Spin : public engine::Behaviour {
public:
    float speed = 90;
    void Update() override { transform().localRotation += speed * engine::Time::deltaTime(); }
    REFLECT_TYPE(Spin)
};
REGISTER_COMPONENT(Spin)
void Spin::Reflect(engine::TypeBuilder<Spin>& t) { t.Field("speed", &Spin::speed); }

// Objects fill rows of 100: number 250 lands at [50, 2] with speed 5.
std::string SceneText(int n) {
    std::ostringstream s;
    s << "objects:\n";
    for (int i = 0; i < n; ++i)
        s << "  - name: O" << i << "\n    position: [" << i % 100 << ", " << i / 100
          << "]\n    components: [{Spin: {speed: " << i % 7 << "}}]\n";
    return s.str();
}

void LoadScene2000(benchmark::State& state) {
    std::string text = SceneText(2000);
    for (auto _ : state) {
        auto build = engine::SceneLoader::BuildSceneText(text, "bench.yaml");
        benchmark::DoNotOptimize(build.roots.data());
    }
}
BENCHMARK(LoadScene2000)->Unit(benchmark::kMillisecond);

void Frame2000(benchmark::State& state) {
    engine::Runtime rt;
    auto build =
        std::make_shared<engine::SceneBuild>(engine::SceneLoader::BuildSceneText(SceneText(2000), "bench.yaml"));
    // The roots are moved out of the build, so this callback can deliver the scene only once.
    rt.RequestSceneChange({"Bench", "bench.yaml", -1}, [build] { return std::move(build->roots); });
    rt.ApplyPendingSceneChange();
    for (auto _ : state) rt.Frame(engine::Time::fixedDeltaTime());
}
BENCHMARK(Frame2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
