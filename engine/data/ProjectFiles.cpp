/*
 * Reads the project settings and the scene lists from YAML, stopping at the first mistake with a
 * DataError that gives its position. LoadDefaults finds both files through the asset roots, loads
 * the project first and then hands the build to Scenes. Each loader fills a local object, so a
 * file that fails to load leaves the settings in force as they were.
 */
#include "engine/data/ProjectFiles.h"

#include <set>

#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/data/Codec.h"
#include "engine/data/Scenes.h"
#include "engine/data/YamlParse.h"

namespace engine {

// Gives -1 for a name that is not in scenes; testScenes are not searched.
int BuildSettings::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

void ProjectFiles::LoadProject(const std::string& path, const std::string& name) {
    YAML::Node doc = ParseYamlFile(path, name);
    LoadContext ctx(name);
    if (!doc.IsMap()) ctx.Fail(doc, "project.yaml is a map");
    ProjectSettings s;
    static const std::set<std::string> keys{"layers", "tags", "ignoreCollisions", "fixedDeltaTime", "gravity"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!keys.count(it->first.Scalar())) ctx.Fail(it->first, "unknown key '" + it->first.Scalar() + "'");
    if (auto l = doc["layers"]) {
        if (!l.IsSequence() || l.size() > 32) ctx.Fail(l, "'layers' is a list of at most 32 names (index = layer)");
        // A given list replaces the default names, and slots past its end stay empty. The limit of
        // 32 matches the bits used in the collision masks below.
        s.layers.fill("");
        for (size_t i = 0; i < l.size(); ++i) s.layers[i] = detail::ReadString(l[i], ctx);
    }
    if (auto t = doc["tags"]) {
        s.tags = {"Untagged"};
        if (!t.IsSequence()) ctx.Fail(t, "'tags' is a list of names");
        for (auto x : t) s.tags.push_back(detail::ReadString(x, ctx));
    }
    if (auto ic = doc["ignoreCollisions"]) {
        if (!ic.IsSequence()) ctx.Fail(ic, "'ignoreCollisions' is a list of [LayerA, LayerB] pairs");
        for (auto pair : ic) {
            if (!pair.IsSequence() || pair.size() != 2) ctx.Fail(pair, "expected [LayerA, LayerB]");
            // Names are looked up in s.layers, so layers must be read first. With layers [Default,
            // Player, Enemy], the pair [Player, Enemy] gives a = 1 and b = 2: bit 2 is cleared in
            // collides[1] and bit 1 in collides[2], so both directions agree.
            int a = -1, b = -1;
            for (int i = 0; i < 32; ++i) {
                if (s.layers[i] == pair[0].Scalar()) a = i;
                if (s.layers[i] == pair[1].Scalar()) b = i;
            }
            if (a < 0) ctx.Fail(pair[0], "unknown layer '" + pair[0].Scalar() + "'");
            if (b < 0) ctx.Fail(pair[1], "unknown layer '" + pair[1].Scalar() + "'");
            s.collides[a] &= ~(1u << b);
            s.collides[b] &= ~(1u << a);
        }
    }
    if (auto f = doc["fixedDeltaTime"]) {
        s.fixedDeltaTime = detail::ReadFloat(f, ctx);
        if (s.fixedDeltaTime <= 0 || s.fixedDeltaTime > 0.25f)
            ctx.Fail(f, "fixedDeltaTime must be in (0, 0.25] seconds");
    }
    if (auto g = doc["gravity"]) s.gravity = detail::ReadVec2(g, ctx);
    ProjectSettings::instance() = s;
    // The running clock holds its own step, so it is updated too. Without a runtime there is
    // nothing to update.
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->clock().fixedDeltaTime = s.fixedDeltaTime;
}

BuildSettings ProjectFiles::LoadBuild(const std::string& path, const std::string& name) {
    YAML::Node doc = ParseYamlFile(path, name);
    LoadContext ctx(name);
    BuildSettings b;
    if (!doc.IsMap() || !doc["scenes"] || !doc["scenes"].IsSequence())
        ctx.Fail(doc, "build.yaml needs a list 'scenes'");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it->first.Scalar() != "scenes" && it->first.Scalar() != "testScenes")
            ctx.Fail(it->first, "unknown key '" + it->first.Scalar() + "'");
    // Shared by both lists, so a scene may not appear in scenes and testScenes at once.
    std::set<std::string> seen;
    auto read = [&](const YAML::Node& list, std::vector<std::string>& out) {
        for (auto s : list) {
            std::string n = detail::ReadString(s, ctx);
            if (!Assets::IsSafeRelativePath("scenes/" + n + ".yaml") || n.find('/') != std::string::npos)
                ctx.Fail(s, "'" + n + "' is not a scene name");
            if (!seen.insert(n).second) ctx.Fail(s, "scene '" + n + "' is listed twice");
            std::string err;
            // A listed scene without a file fails here, while the lists are read, and not when the
            // scene is opened.
            if (Assets::ResolvePath("scenes/" + n + ".yaml", err).empty())
                ctx.Fail(s, "no scene file scenes/" + n + ".yaml");
            out.push_back(n);
        }
    };
    read(doc["scenes"], b.scenes);
    if (auto t = doc["testScenes"]) {
        if (!t.IsSequence()) ctx.Fail(t, "'testScenes' is a list");
        read(t, b.testScenes);
    }
    return b;
}

void ProjectFiles::LoadDefaults() {
    std::string err;
    // Both files are needed: without them every later error would blame something else.
    std::string project = Assets::ResolvePath("project.yaml", err);
    if (project.empty()) throw DataError("assets/project.yaml:1:1: the project settings are missing (" + err + ")");
    LoadProject(project, "assets/project.yaml");
    std::string build = Assets::ResolvePath("build.yaml", err);
    if (build.empty()) throw DataError("assets/build.yaml:1:1: the build order is missing (" + err + ")");
    // Reached only after the project has loaded. If the build file fails, the new project settings
    // are already in place.
    Scenes::SetBuild(LoadBuild(build, "assets/build.yaml"));
}

}  // namespace engine
