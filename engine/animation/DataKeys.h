#pragma once
#include <memory>
#include <string>

#include "engine/data/Asset.h"
// Small helpers shared by the animation and timeline file readers: refuse unknown keys, demand required ones,
// and read a scalar into a Value the way a designer means it (true/false, whole number, number, text).
#include <initializer_list>
#include <string>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "engine/data/LoadContext.h"
#include "engine/data/Value.h"

namespace engine::animdata {

/// Fails on the first key of `map` that is not in `allowed`; fails when `map` is not a map.
void CheckKeys(const YAML::Node& map, LoadContext& ctx, std::initializer_list<std::string_view> allowed,
               std::string_view what);
/// The child `key` of `map`, failing with "WHAT needs KEY" when absent.
YAML::Node Require(const YAML::Node& map, LoadContext& ctx, const char* key, std::string_view what);
/// A scalar as bool, int, float or string, in that order of preference.
Value ReadLooseValue(const YAML::Node& n, LoadContext& ctx);
/// Reads `file` (a path below an asset root) for an asset called `name`; throws DataError.
YAML::Node ParseAssetFile(const std::string& name, std::string& displayName);
/// Parses YAML text; syntax errors become DataError "display:line:col: ...".
YAML::Node ParseText(const std::string& text, const std::string& displayName);

}  // namespace engine::animdata

namespace engine::animdata {
/// Registers the loader of a YAML asset type built by T::FromNode(doc, displayName); a failure returns the
/// reason with its file and line.
template <class T>
bool RegisterYamlAsset() {
    Assets::SetLoader<T>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        try {
            std::string display;
            YAML::Node doc = ParseAssetFile(name, display);
            auto asset = T::FromNode(doc, display);
            asset->name = name;
            return asset;
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    });
    return true;
}
}  // namespace engine::animdata
