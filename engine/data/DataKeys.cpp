/*
 * Checks and reads shared by code that loads YAML maps. A problem goes to ctx.Fail, which throws,
 * so the code after a check can rely on it.
 */
#include "engine/data/DataKeys.h"

#include <cstdint>
#include <cstdlib>

#include "engine/data/Codec.h"

namespace engine::detail {

void CheckKeys(const YAML::Node& map, LoadContext& ctx, std::initializer_list<std::string_view> allowed,
               std::string_view what) {
    if (!map.IsMap()) ctx.Fail(map, std::string(what) + " must be a map");
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string& k = it->first.Scalar();
        bool ok = false;
        for (auto a : allowed) ok = ok || a == k;
        if (!ok) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            ctx.Fail(it->first, "unknown key '" + k + "' in " + std::string(what) + " (expected " + list + ")");
        }
    }
}

YAML::Node Require(const YAML::Node& map, LoadContext& ctx, const char* key, std::string_view what) {
    // Indexing through a const Node adds nothing to the map. A key written with an empty value is
    // still defined, so it passes here.
    YAML::Node n = map[key];
    if (!n) ctx.Fail(map, std::string(what) + " needs '" + key + "'");
    return n;
}

Value ReadLooseValue(const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsScalar()) ctx.Fail(n, "expected a single value");
    const std::string& s = n.Scalar();
    if (s == "true") return Value(true);
    if (s == "false") return Value(false);
    char* end = nullptr;
    // The whole text must be consumed to count as a number: "12" becomes an int, "1.5" stops at
    // the point and falls through to the float test, and "12px" ends up as text.
    long i = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && end && *end == '\0') {
        if (i < INT32_MIN || i > INT32_MAX) ctx.Fail(n, "a whole number out of range");
        return Value(static_cast<int>(i));
    }
    std::strtof(s.c_str(), &end);
    if (!s.empty() && end && *end == '\0') return Value(ReadFloat(n, ctx));
    return Value(s);
}

}  // namespace engine::detail
