#pragma once
// YamlGuard: what a YAML text must not do before it is loaded. A file may use anchors and aliases (a
// template shares a subtree that way), but no alias may refer to the node it sits in, and the tree with
// every alias expanded must stay within a node count and a depth no real file comes near, so no file can
// exhaust the stack or the memory. Duplicate keys in a map and a second document are mistakes too.
// It depends on yaml-cpp alone, so the asset generator uses the same rules.
#include <optional>
#include <string>

namespace engine {

struct YamlLimits {
    long long maxNodes = 500000;  ///< nodes of the tree with every alias expanded
    int maxDepth = 64;            ///< nested maps and sequences, aliases expanded
};

struct YamlProblem {
    int line = 1;    ///< 1-based
    int column = 1;  ///< 1-based
    std::string message;
};

/// The first thing wrong with `text` by the rules above, or nothing. Syntax errors are left to the loader.
std::optional<YamlProblem> CheckYaml(const std::string& text, const YamlLimits& limits = {});

}  // namespace engine
