/*
 * Builds a headless runtime, loads the named scene into it at once and then advances it by a fixed
 * timestep, so measured time never drives a frame.
 */
#include "support/HeadlessScene.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/Scenes.h"

namespace bench {

HeadlessScene::HeadlessScene(const std::string& scene) {
    engine::ProjectFiles::LoadDefaults();
    engine::Random::Seed(1);
    engine::RuntimeOptions opts;
    opts.headless = true;
    rt_ = std::make_unique<engine::Runtime>(opts);
    engine::Runtime::SceneInfo info;
    std::string error;
    if (!engine::Scenes::Resolve(scene, info, error)) {
        // The runtime already exists here, so runtime() can still be dereferenced after a failed
        // load.
        engine::Log::Error(error);
        return;
    }
    engine::Scenes::LoadNow(info);
    loaded_ = true;
}

void HeadlessScene::Frames(int frames) {
    for (int i = 0; i < frames; ++i) rt_->Frame(engine::Time::fixedDeltaTime());
}

}  // namespace bench
