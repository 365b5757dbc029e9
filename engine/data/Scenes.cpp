#include "engine/data/Scenes.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "engine/data/SceneLoader.h"

namespace engine {
namespace {
BuildSettings& TheBuild() { static BuildSettings b; return b; }
Runtime::SceneBuilder MakeBuilder(const Runtime::SceneInfo& info) {
    return [info] {
        auto build = SceneLoader::BuildScene(info.path, info.path);
        return std::move(build.roots);
    };
}

// A scene that cannot be found fails like one that cannot be built, so whoever faded out for it recovers.
bool Refuse(const Runtime::SceneInfo& info, const std::string& error) {
    Log::Error("Load scene: " + error);
    Runtime::Current().sceneLoadFailed.Invoke(info, error);
    return false;
}

bool Request(const Runtime::SceneInfo& info) {
    Runtime::Current().RequestSceneChange(info, MakeBuilder(info));
    return true;
}
}  // namespace

bool AsyncLoad::isDone() const {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt && rt->sceneLoadCount() >= target_;
}

void Scenes::SetBuild(BuildSettings b) { TheBuild() = std::move(b); }
const BuildSettings& Scenes::Build() { return TheBuild(); }

bool Scenes::Resolve(int index, Runtime::SceneInfo& out, std::string& error) {
    auto& b = TheBuild();
    if (index < 0 || index >= static_cast<int>(b.scenes.size())) {
        error = "scene index " + std::to_string(index) + " is outside the build (" + std::to_string(b.scenes.size()) + " scenes)";
        return false;
    }
    return Resolve(b.scenes[static_cast<size_t>(index)], out, error);
}

bool Scenes::Resolve(std::string_view arg, Runtime::SceneInfo& out, std::string& error) {
    std::string s(arg);
    if (s.size() > 5 && s.ends_with(".yaml")) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(s, ec)) { error = "no scene file " + s; return false; }
        out.path = s;
        out.name = std::filesystem::path(s).stem().string();
        out.buildIndex = TheBuild().IndexOf(out.name);
        return true;
    }
    if (!Assets::IsSafeRelativePath(s) || s.find('/') != std::string::npos) { error = "'" + s + "' is not a scene name"; return false; }
    std::string path = Assets::ResolvePath("scenes/" + s + ".yaml", error);
    if (path.empty()) { error = "no scene named '" + s + "'"; return false; }
    out.path = path;
    out.name = s;
    out.buildIndex = TheBuild().IndexOf(s);
    return true;
}

bool Scenes::Load(int index) {
    Runtime::SceneInfo info;
    std::string error;
    if (!Resolve(index, info, error)) {
        info.name = "#" + std::to_string(index);
        return Refuse(info, error);
    }
    return Request(info);
}

bool Scenes::Load(std::string_view nameOrFile) {
    Runtime::SceneInfo info;
    std::string error;
    if (!Resolve(nameOrFile, info, error)) {
        info.name = std::string(nameOrFile);
        return Refuse(info, error);
    }
    return Request(info);
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(int index) {
    int target = Runtime::Current().sceneLoadCount() + 1;
    if (!Load(index)) return nullptr;
    return std::make_shared<AsyncLoad>(target);
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(std::string_view nameOrFile) {
    int target = Runtime::Current().sceneLoadCount() + 1;
    if (!Load(nameOrFile)) return nullptr;
    return std::make_shared<AsyncLoad>(target);
}

const Runtime::SceneInfo& Scenes::Active() { return Runtime::Current().activeScene(); }
Event<const Runtime::SceneInfo&>& Scenes::sceneLoaded() { return Runtime::Current().sceneLoaded; }
int Scenes::loadCount() { return Runtime::Current().sceneLoadCount(); }

void Scenes::LoadNow(const Runtime::SceneInfo& info) {
    Runtime& rt = Runtime::Current();
    auto build = std::make_shared<SceneBuild>(SceneLoader::BuildScene(info.path, info.path));
    Runtime::SceneInfo named = info;
    named.name = build->sceneName.empty() ? info.name : build->sceneName;
    rt.RequestSceneChange(named, [build] { return std::move(build->roots); });
    rt.ApplyPendingSceneChange();
}

}  // namespace engine
