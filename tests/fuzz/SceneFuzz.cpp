// Any text as a scene file: it is refused with a data error or loads and runs a few frames, and nothing in
// between (no crash, no hang, no sanitizer report, no other exception).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Scenes.h"

namespace {
engine::Runtime& TheRuntime() {
    static std::unique_ptr<engine::Runtime> rt = [] {
        engine::ProjectFiles::LoadDefaults();
        engine::RuntimeOptions options;
        options.headless = true;
        return std::make_unique<engine::Runtime>(options);
    }();
    return *rt;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& rt = TheRuntime();
    engine::Random::Seed(1);
    try {
        auto build = std::make_shared<engine::SceneBuild>(
            engine::SceneLoader::BuildSceneText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.yaml"));
        engine::Runtime::SceneInfo info;
        info.name = build->sceneName.empty() ? "Fuzz" : build->sceneName;
        info.path = "fuzz.yaml";
        info.buildIndex = engine::Scenes::Build().IndexOf(info.name);
        rt.RequestSceneChange(info, [build] { return std::move(build->roots); });
        rt.ApplyPendingSceneChange();
        for (int i = 0; i < 3; ++i) rt.Frame(engine::Time::fixedDeltaTime());
    } catch (const engine::DataError&) {
        // A refusal with its position is the right answer to a bad file.
    }
    return 0;
}
