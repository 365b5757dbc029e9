/*
 * Boots a fresh headless runtime for each test and resets the process-wide state around it: log
 * sink, random seed, asset cache, project files and settings. The scene loaders fill that runtime,
 * the frame and step helpers advance it, and the lookups read its objects or the captured log.
 * SetUp must run before a scene is loaded, time is advanced or an object is looked up.
 */
#include "support/EngineFixture.h"

#include <cctype>

#include "engine/core/Random.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/Scenes.h"
#include "engine/platform/Application.h"
#include "game/core/GameSettings.h"

namespace gctest {

void EngineFixture::SetUp() {
    logs_->clear();
    // The sink keeps its own share of the list, so it needs no pointer back to the fixture.
    auto logs = logs_;
    sink_ = engine::Log::AddSink([logs](const engine::LogEntry& e) { logs->push_back(e); });
    engine::Random::Seed(1);
    engine::Assets::ClearCache();
    engine::ProjectFiles::LoadDefaults();
    // Every test starts as a first run: no progress, no choices (the settings live for the process).
    GameSettings::instance() = GameSettings{};
    engine::Application::SimulateFocus(true);
    options.headless = true;
    options.seed = 1;  // scene loads restart the stream from it
    runtime_ = std::make_unique<engine::Runtime>(options);
    runtime_->recorder().recording = true;
}

void EngineFixture::TearDown() {
    // Destroyed while the sink is still attached, so messages logged on the way out are captured
    // too.
    runtime_.reset();
    engine::Log::RemoveSink(sink_);
    engine::Assets::ClearCache();
}

void EngineFixture::LoadSceneText(const std::string& yaml, const std::string& name) {
    // Parsed before any change is requested, so a refused text throws with the current scene
    // untouched. The shared_ptr keeps the callback copyable; its roots can be moved out once.
    auto build = std::make_shared<engine::SceneBuild>(engine::SceneLoader::BuildSceneText(yaml, name));
    engine::Runtime::SceneInfo info;
    info.name = build->sceneName.empty() ? name : build->sceneName;
    info.path = name;
    info.buildIndex = engine::Scenes::Build().IndexOf(info.name);
    rt().RequestSceneChange(info, [build] { return std::move(build->roots); });
    rt().ApplyPendingSceneChange();
}

void EngineFixture::LoadScene(const std::string& nameOrIndex) {
    engine::Runtime::SceneInfo info;
    std::string error;
    // "2" is taken as a build index, while "Boss2" holds letters and resolves as a name.
    bool digits = !nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(), ::isdigit);
    bool ok = digits ? engine::Scenes::Resolve(std::stoi(nameOrIndex), info, error)
                     : engine::Scenes::Resolve(nameOrIndex, info, error);
    if (!ok) throw std::runtime_error(error);
    engine::Scenes::LoadNow(info);
}

void EngineFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) rt().Frame(engine::Time::fixedDeltaTime());
}

void EngineFixture::Seconds(float seconds) {
    // The small slack absorbs float rounding: with a step of 0.02, Seconds(0.1) stops after five
    // frames even when their sum lands just under 0.1.
    float end = engine::Time::time() + seconds - 1e-5f;
    while (engine::Time::time() < end) Frames(1);
}

void EngineFixture::FixedSteps(int n) {
    for (int i = 0; i < n; ++i) rt().FixedStepOnce();
}

engine::SceneObject* EngineFixture::Find(std::string_view pathOrName) const {
    if (auto* o = runtime_->FindByPath(pathOrName)) return o;
    return runtime_->FindByName(pathOrName, true);
}

std::vector<std::string> EngineFixture::Messages(std::optional<engine::LogLevel> level) const {
    std::vector<std::string> out;
    for (auto& e : *logs_)
        if (!level || e.level == *level) out.push_back(e.message);
    return out;
}

bool EngineFixture::Logged(std::string_view text, std::optional<engine::LogLevel> level) const {
    for (auto& e : *logs_)
        if ((!level || e.level == *level) && e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace gctest
