#pragma once
// Building objects from data: scene files, templates and the `set` overrides of DESIGN's data format.
// Everything is built detached from the runtime first; a file with any mistake throws DataError and
// nothing of it reaches the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/LoadContext.h"

namespace engine {

class SceneObject;
class Runtime;

/// An object template (assets/templates/NAME.yaml): one object entry at the top level.
class Template : public Asset {
public:
    Template();
    std::string file;
    YAML::Node root;
    /// Tells this template's spawned objects from any other's, for their reuse.
    const uint64_t serial;
    /// Whether its spawned objects can be made fresh again for reuse: unknown until the first spawn.
    enum class Reuse { Unknown, Yes, No };
    mutable Reuse reuse = Reuse::Unknown;
};

/// What a scene section handler ("tiles", "camera") works on while a scene is built.
struct SceneBuild {
    std::string sceneName;
    std::string file;
    std::vector<std::unique_ptr<SceneObject>> roots;
    LoadContext* ctx = nullptr;
};

class SceneLoader {
public:
    using SectionHandler = std::function<void(const YAML::Node& section, SceneBuild& build)>;
    /// Registers a top-level scene key besides `scene` and `objects`; call from a static initializer.
    static bool RegisterSection(const std::string& key, SectionHandler handler);

    /// Builds every root of a scene file; throws DataError. References are resolved.
    static SceneBuild BuildScene(const std::string& path, const std::string& displayName);
    /// The same from YAML text already in memory (tests, tools).
    static SceneBuild BuildSceneText(const std::string& text, const std::string& displayName);
    /// Builds one object tree from an entry with its references resolved against `liveScene` too ("@Name").
    static std::unique_ptr<SceneObject> BuildObject(const YAML::Node& entry, LoadContext& ctx);
    /// Adds (or fills) the components of a `components:` list on an object a section handler built.
    static void AddComponents(SceneObject& obj, const YAML::Node& list, LoadContext& ctx);
    /// Resolves the context's pending references against the built roots (and the live scene, if any).
    static void ResolveRefs(LoadContext& ctx, const std::vector<SceneObject*>& roots, const Runtime* liveScene);
    /// Builds a template instance detached from any scene, references resolved.
    static std::unique_ptr<SceneObject> BuildTemplate(const Template& t, const Runtime* liveScene);
    /// Builds a second instance of `t` whose references point into `instance` (built from `t` too), the
    /// state `instance` is made fresh from for reuse; nullptr when the template names objects of the live
    /// scene, which a reused object would have to find afresh.
    static std::unique_ptr<SceneObject> BuildPristineTwin(const Template& t, SceneObject& instance);
};

/// Spawns a template into the running scene at a world position and rotation (degrees), optionally under
/// a parent; returns the new root or nullptr (logged) when the template cannot be built.
SceneObject* Spawn(const Template& t, Vec3 position, float rotation = 0, SceneObject* parent = nullptr);
SceneObject* Spawn(const std::shared_ptr<Template>& t, Vec3 position, float rotation = 0,
                   SceneObject* parent = nullptr);

}  // namespace engine
