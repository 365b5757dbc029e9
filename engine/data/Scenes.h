#pragma once
// Scenes: loading by build index, by name or by a YAML file. A load takes effect at the end of the frame in
// which it was asked for; the scene-loaded event follows once the new objects are awake. A scene file with a
// mistake is refused whole and the current scene stays.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/data/ProjectFiles.h"

namespace engine {

/// Progress of an asynchronous load.
class AsyncLoad {
public:
    explicit AsyncLoad(int targetLoadCount) : target_(targetLoadCount) {}
    bool isDone() const;

private:
    int target_;
};

class Scenes {
public:
    static void SetBuild(BuildSettings build);
    static const BuildSettings& Build();
    static int sceneCountInBuild() { return static_cast<int>(Build().scenes.size()); }

    /// Loads the scene at a build index; an index outside the build logs an error, changes nothing, false.
    static bool Load(int buildIndex);
    /// Loads by scene name (build or test scene) or by a path ending in ".yaml".
    static bool Load(std::string_view nameOrFile);
    /// Same as Load; the new scene replaces the old at the end of a frame, then isDone() turns true.
    static std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);
    static std::shared_ptr<AsyncLoad> LoadAsync(std::string_view nameOrFile);

    /// Starts building a scene on a thread of its own (while the current one fades out), so the Load of the
    /// same scene that follows takes the built objects instead of building them in its frame. The load
    /// itself is unchanged: it happens when asked, reseeds the random stream, logs the build's lines then
    /// and refuses a scene with a mistake. A scene that cannot be found is left to the Load to report.
    static void Prepare(int buildIndex);
    static void Prepare(std::string_view nameOrFile);
    /// A build started by Prepare and not yet taken by a load, for this file.
    static bool IsPrepared(std::string_view path);
    /// A build started by Prepare is still running.
    static bool IsPreparing();

    static const Runtime::SceneInfo& Active();
    static Event<const Runtime::SceneInfo&>& sceneLoaded();

    /// Where a scene argument points; false with `error` set when it names nothing loadable.
    static bool Resolve(std::string_view nameOrFile, Runtime::SceneInfo& out, std::string& error);
    static bool Resolve(int buildIndex, Runtime::SceneInfo& out, std::string& error);
    /// Builds a resolved scene now and makes it the active one (start-up); throws DataError.
    static void LoadNow(const Runtime::SceneInfo& info);
    /// Number of scene loads completed by the current runtime.
    static int loadCount();
};

}  // namespace engine
