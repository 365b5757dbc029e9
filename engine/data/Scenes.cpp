/*
 * Turns a build index, a scene name or a ".yaml" path into a scene change on the current runtime.
 * Resolve fills a SceneInfo first, then Load hands the runtime a builder that either collects the
 * roots Prepare built ahead or builds the file when called. One prepared build at a time sits in a
 * system of the runtime, and a load request takes it out whether or not its path matches. When
 * Load cannot resolve its argument it logs the error and raises sceneLoadFailed; LoadNow builds
 * first and applies the change at once.
 */
#include "engine/data/Scenes.h"

#include <filesystem>
#include <future>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Recorder.h"
#include "engine/data/SceneLoader.h"

namespace engine {
namespace {
BuildSettings& TheBuild() {
    static BuildSettings b;
    return b;
}

// A scene built ahead of its load. The builder thread alone touches `lines` until the future is ready.
struct PreparedScene {
    std::string path;
    std::vector<LogEntry> lines;
    // As the last member it is destroyed first, and a std::async future waits in its destructor
    // for its task, so the thread is done with `lines` before that vector goes.
    std::future<SceneBuild> build;
};

// Holds the prepared scene for its runtime, so it never outlives the runtime it was meant for.
class ScenePreparer : public System {
public:
    std::shared_ptr<PreparedScene> prepared;
};
[[maybe_unused]] const bool g_preparerRegistered =
    RegisterSystem([](Runtime&) { return std::make_unique<ScenePreparer>(); });

ScenePreparer* Preparer() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<ScenePreparer>() : nullptr;
}

// The prepared build of this file, taken from the preparer; a build of another file is dropped.
std::shared_ptr<PreparedScene> TakePrepared(const std::string& path) {
    ScenePreparer* p = Preparer();
    if (!p || !p->prepared) return nullptr;
    std::shared_ptr<PreparedScene> taken = std::move(p->prepared);
    p->prepared = nullptr;
    // On a mismatch `taken` was the last owner, so leaving here waits for the other build's
    // thread: Prepare("a") followed at once by Load("b") blocks until a is built.
    return taken->path == path ? taken : nullptr;
}

// The choice between prepared and fresh is made at the request, not when the runtime calls the
// builder.
Runtime::SceneBuilder MakeBuilder(const Runtime::SceneInfo& info) {
    if (std::shared_ptr<PreparedScene> ready = TakePrepared(info.path)) {
        // The shared pointer keeps the lambda copyable although the future inside is move-only.
        // The builder works once, because get() empties the future.
        return [ready] {
            // The wait must come before `lines` is read, since the thread may still be appending.
            // Writing the lines before get() keeps the messages of a build that threw.
            ready->build.wait();
            Log::WriteHeld(ready->lines);
            return std::move(ready->build.get().roots);  // throws what the build threw
        };
    }
    // Captures a copy, as the caller's SceneInfo is a local that is gone by the time the frame
    // ends.
    return [info] {
        auto build = SceneLoader::BuildScene(info.path, info.path);
        return std::move(build.roots);
    };
}

void PrepareResolved(const Runtime::SceneInfo& info) {
#ifdef __EMSCRIPTEN__
    (void)info;  // the page has no threads: the load builds the scene in its frame
#else
    ScenePreparer* p = Preparer();
    if (!p) return;
    // Asking again for the same file keeps the build already under way.
    if (p->prepared && p->prepared->path == info.path) return;
    auto prepared = std::make_shared<PreparedScene>();
    prepared->path = info.path;
    try {
        // The task owns its copy of the path but only points at `lines`, which stays at one
        // address inside the heap-allocated PreparedScene.
        prepared->build = std::async(std::launch::async, [path = info.path, lines = &prepared->lines] {
            Log::HoldLines(lines);
            // Ends the holding on a throw as well as on a return, and before the future turns
            // ready. An exception from BuildScene is stored in the future and comes out of get().
            struct Release {
                ~Release() { Log::HoldLines(nullptr); }
            } release;
            return SceneLoader::BuildScene(path, path);
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the load builds it in its frame
    }
    // Replacing a build of another path destroys its future, which waits here until that thread
    // ends.
    p->prepared = std::move(prepared);
#endif
}

// A scene that cannot be found fails like one that cannot be built, so whoever faded out for it recovers.
bool Refuse(const Runtime::SceneInfo& info, const std::string& error) {
    Log::Error("Load scene: " + error);
    Runtime::Current().sceneLoadFailed.Invoke(info, error);
    return false;
}

// True means the change was requested, not that the file is good: a mistake in it surfaces when
// the builder runs.
bool Request(const Runtime::SceneInfo& info) {
    Runtime::Current().RequestSceneChange(info, MakeBuilder(info));
    return true;
}
}  // namespace

// Compares load counts, not scenes: asked for at count 3, the target is 4 and the load is done
// once the count reaches 4. Without a runtime it is not done.
bool AsyncLoad::isDone() const {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt && rt->sceneLoadCount() >= target_;
}

void Scenes::SetBuild(BuildSettings b) { TheBuild() = std::move(b); }
const BuildSettings& Scenes::Build() { return TheBuild(); }

bool Scenes::Resolve(int index, Runtime::SceneInfo& out, std::string& error) {
    auto& b = TheBuild();
    if (index < 0 || index >= static_cast<int>(b.scenes.size())) {
        error = "scene index " + std::to_string(index) + " is outside the build (" + std::to_string(b.scenes.size()) +
                " scenes)";
        return false;
    }
    // The entry goes through the same rules as a typed argument, so it may be a name or a ".yaml"
    // path.
    return Resolve(b.scenes[static_cast<size_t>(index)], out, error);
}

bool Scenes::Resolve(std::string_view arg, Runtime::SceneInfo& out, std::string& error) {
    std::string s(arg);
    if (s.size() > 5 && s.ends_with(".yaml")) {
        std::error_code ec;
        // The error_code overload makes a file system failure read as a missing file instead of
        // throwing.
        if (!std::filesystem::is_regular_file(s, ec)) {
            error = "no scene file " + s;
            return false;
        }
        out.path = s;
        out.name = std::filesystem::path(s).stem().string();
        // The index is looked up by bare file name: "levels/boss.yaml" is searched for as "boss".
        out.buildIndex = TheBuild().IndexOf(out.name);
        return true;
    }
    if (!Assets::IsSafeRelativePath(s) || s.find('/') != std::string::npos) {
        error = "'" + s + "' is not a scene name";
        return false;
    }
    std::string path = Assets::ResolvePath("scenes/" + s + ".yaml", error);
    if (path.empty()) {
        error = "no scene named '" + s + "'";
        return false;
    }
    out.path = path;
    out.name = s;
    out.buildIndex = TheBuild().IndexOf(s);
    return true;
}

bool Scenes::Load(int index) {
    Runtime::SceneInfo info;
    std::string error;
    if (!Resolve(index, info, error)) {
        // A failed Resolve leaves `info` untouched, so listeners get the argument as the name,
        // "#7" for index 7.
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
    // Read before the request, so that this load is the one that raises the count to the target.
    int target = Runtime::Current().sceneLoadCount() + 1;
    if (!Load(index)) return nullptr;
    return std::make_shared<AsyncLoad>(target);
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(std::string_view nameOrFile) {
    int target = Runtime::Current().sceneLoadCount() + 1;
    if (!Load(nameOrFile)) return nullptr;
    return std::make_shared<AsyncLoad>(target);
}

void Scenes::Prepare(int index) {
    Runtime::SceneInfo info;
    std::string error;
    if (Resolve(index, info, error)) PrepareResolved(info);
}

void Scenes::Prepare(std::string_view nameOrFile) {
    Runtime::SceneInfo info;
    std::string error;
    if (Resolve(nameOrFile, info, error)) PrepareResolved(info);
}

bool Scenes::IsPrepared(std::string_view path) {
    ScenePreparer* p = Preparer();
    return p && p->prepared && p->prepared->path == path;
}

bool Scenes::IsPreparing() {
    ScenePreparer* p = Preparer();
    // valid() comes first because waiting on a future without a task is undefined; the zero
    // timeout polls without blocking.
    return p && p->prepared && p->prepared->build.valid() &&
           p->prepared->build.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

const Runtime::SceneInfo& Scenes::Active() { return Runtime::Current().activeScene(); }
Event<const Runtime::SceneInfo&>& Scenes::sceneLoaded() { return Runtime::Current().sceneLoaded; }
int Scenes::loadCount() { return Runtime::Current().sceneLoadCount(); }

void Scenes::LoadNow(const Runtime::SceneInfo& info) {
    Runtime& rt = Runtime::Current();
    // Building before the request means a DataError leaves the running scene untouched. The build
    // is shared because its unique_ptr roots would make a lambda owning it uncopyable.
    auto build = std::make_shared<SceneBuild>(SceneLoader::BuildScene(info.path, info.path));
    Runtime::SceneInfo named = info;
    // A name given in the file wins over the one derived from the argument.
    named.name = build->sceneName.empty() ? info.name : build->sceneName;
    rt.RequestSceneChange(named, [build] { return std::move(build->roots); });
    rt.ApplyPendingSceneChange();
}

}  // namespace engine
