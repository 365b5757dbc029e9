#pragma once
// The project's own files: assets/project.yaml (layers, collision matrix, tags, fixed step, gravity) and
// assets/build.yaml (scenes in build order, and test scenes loadable by name). Both throw DataError.
#include <string>
#include <vector>

namespace engine {

struct BuildSettings {
    std::vector<std::string> scenes;      ///< build order: index 0 is where the game starts
    std::vector<std::string> testScenes;  ///< loadable by name, never reached by build index
    int IndexOf(const std::string& name) const;
};

struct ProjectFiles {
    /// Reads project.yaml into ProjectSettings::instance() and Time::fixedDeltaTime().
    static void LoadProject(const std::string& path, const std::string& displayName);
    static BuildSettings LoadBuild(const std::string& path, const std::string& displayName);
    /// Both from the asset roots (assets/project.yaml, assets/build.yaml); installs the build in Scenes.
    static void LoadDefaults();
};

}  // namespace engine
