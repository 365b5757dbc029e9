#pragma once
// LoadContext: what a data read needs while a file is being built: the file name for error messages, and
// the references waiting for the whole scene to exist before they resolve.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/data/DataError.h"

namespace engine {

class SceneObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    [[noreturn]] void Fail(const YAML::Node& node, const std::string& message) const {
        throw DataError::At(file_, node, message);
    }

    /// A reference to resolve once everything is built. `apply` gets the object the path names and returns
    /// an error text, or "" when it took it.
    using ApplyRef = std::function<std::string(SceneObject* target)>;
    void DeferRef(const YAML::Node& node, std::string path, const void* slot, ApplyRef apply);
    /// Forgets pending references whose slot lies in [begin, end): the field is being read again.
    void CancelRefsIn(const void* begin, const void* end);
    /// Dry runs (validating a template on its own) leave "@Name" references for the spawn to resolve.
    bool deferSceneNames = false;

    /// The object that relative paths start from (a template's root); nullptr: the scene's roots.
    SceneObject* scopeRoot = nullptr;
    /// Where the file that is being read came from, for nested templates' own errors.
    std::string scopeFile;

    struct PendingRef {
        std::string file;
        int line = 0, column = 0;
        std::string path;
        SceneObject* scope = nullptr;
        const void* slot = nullptr;
        bool cancelled = false;
        ApplyRef apply;
    };
    std::vector<PendingRef>& pending() { return pending_; }

    /// Sets the file name used for errors (nested templates switch it while they are read).
    void SetFile(std::string file) { file_ = std::move(file); }

private:
    std::string file_;
    std::vector<PendingRef> pending_;
};

}  // namespace engine
