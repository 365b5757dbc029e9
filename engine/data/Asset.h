#pragma once
// Assets: things a designer makes that data files name (sprites, sounds, templates, graphs, dialogs).
// Each asset type registers a loader; a failed load returns an empty handle and the reason.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  ///< the name data files use for it ("sfx/jump")
};

class Assets {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, std::string& error)>;
    template <class A> static void SetLoader(Loader loader) { Loaders()[typeid(A)] = std::move(loader); }
    /// The asset of that name, loaded once and cached; empty with `error` set when it cannot be had.
    template <class A> static std::shared_ptr<A> Load(const std::string& name, std::string& error) {
        return std::dynamic_pointer_cast<A>(LoadAny(typeid(A), name, error));
    }
    template <class A> static std::shared_ptr<A> Load(const std::string& name) {
        std::string error;
        return Load<A>(name, error);
    }
    static std::shared_ptr<Asset> LoadAny(std::type_index type, const std::string& name, std::string& error);
    static void ClearCache();

    /// Directories searched for asset files, in order (generated assets first, then the sources).
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    /// Where this build found the asset sources and put the generated assets, and both in search order.
    static std::string SourceFolder();
    static std::string GeneratedFolder();
    static std::vector<std::string> DefaultRoots();
    /// Full path of `relative` under an asset root, or "" (with error) when missing or when the name would
    /// leave the asset folders (absolute paths, "..", backslashes are refused).
    static std::string ResolvePath(const std::string& relative, std::string& error);
    static bool IsSafeRelativePath(const std::string& relative);

private:
    static std::map<std::type_index, Loader>& Loaders();
};

}  // namespace engine
