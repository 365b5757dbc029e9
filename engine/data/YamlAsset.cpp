/*
 * Maps an asset name to its YAML file and parses it, turning an unresolved path into a DataError
 * carrying ResolvePath's reason.
 */
#include "engine/data/YamlAsset.h"

#include "engine/data/DataError.h"
#include "engine/data/YamlParse.h"

namespace engine {

YAML::Node ParseYamlAsset(const std::string& name, std::string& displayName) {
    displayName = name + ".yaml";
    std::string error;
    std::string path = Assets::ResolvePath(displayName, error);
    if (path.empty()) throw DataError(error);
    return ParseYamlFile(path, displayName);
}

}  // namespace engine
