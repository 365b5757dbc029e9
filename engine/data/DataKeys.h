#pragma once
// Small helpers for the readers of data files: refuse unknown keys, demand required ones, and read a scalar
// into a Value the way a designer means it (true/false, whole number, number, text).
#include <initializer_list>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "engine/data/LoadContext.h"
#include "engine/data/Value.h"

namespace engine::detail {

/// Fails on the first key of `map` that is not in `allowed`; fails when `map` is not a map.
void CheckKeys(const YAML::Node& map, LoadContext& ctx, std::initializer_list<std::string_view> allowed,
               std::string_view what);
/// The child `key` of `map`, failing with "WHAT needs KEY" when absent.
YAML::Node Require(const YAML::Node& map, LoadContext& ctx, const char* key, std::string_view what);
/// A scalar as bool, int, float or string, in that order of preference.
Value ReadLooseValue(const YAML::Node& n, LoadContext& ctx);

}  // namespace engine::detail
