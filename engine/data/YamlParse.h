#pragma once
// The one way YAML enters the engine: text or a file under the size cap, checked by YamlGuard (aliases
// with a budget, no duplicate keys, one document), then loaded. Every failure is a DataError
// "file:line:column: what is wrong".
#include <string>

#include <yaml-cpp/yaml.h>

namespace engine {

constexpr size_t kMaxYamlFileBytes = 8 << 20;  ///< far above any scene; stops a runaway file early

YAML::Node ParseYamlText(const std::string& text, const std::string& displayName);
/// Reads `path` (shown as `displayName` in errors) and parses it.
YAML::Node ParseYamlFile(const std::string& path, const std::string& displayName);

}  // namespace engine
