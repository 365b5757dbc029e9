/*
 * Wraps one YAML mapping and turns each bad value into a SourceError that carries the file and
 * line. Parse makes the root node, the constructor rejects unknown keys up front, and the typed
 * getters then look up one key at a time, returning the fallback only when the key is absent.
 * Child builds a reader for a nested mapping with the same file name, so nested mistakes are
 * reported alike.
 */
#include "YamlReader.h"

#include "SourceError.h"
#include "engine/data/YamlGuard.h"

#include <cmath>
#include <sstream>

namespace assetgen {

int LineOf(const YAML::Node& node) {
    // Mark() throws on an invalid node, so an undefined one is answered first.
    if (!node.IsDefined()) return 0;
    const YAML::Mark mark = node.Mark();
    // yaml-cpp counts lines from 0 and marks an unknown position with -1.
    return mark.line < 0 ? 0 : mark.line + 1;
}

YAML::Node YamlReader::Parse(const std::string& file, const std::string& text) {
    // The guard sees the text before yaml-cpp does; its line is passed on as it stands, while
    // yaml-cpp's gets 1 added.
    if (auto problem = engine::CheckYaml(text)) throw SourceError(file, problem->line, problem->message);
    try {
        return YAML::Load(text);
    } catch (const YAML::Exception& e) {
        throw SourceError(file, e.mark.line < 0 ? 0 : e.mark.line + 1, e.msg);
    }
}

YamlReader::YamlReader(std::string file, const YAML::Node& node, const std::vector<std::string>& known)
    // A missing key reads as an empty mapping; yaml-cpp's missing nodes cannot be assigned to, so choose here.
    : file_(std::move(file)), node_(node.IsDefined() && !node.IsNull() ? node : YAML::Node(YAML::NodeType::Map)) {
    if (!node_.IsMap()) Fail(node_, "expected a mapping of keys");
    for (const auto& entry : node_) {
        const std::string key = Key(entry.first);
        bool found = false;
        for (const auto& k : known) found = found || key == k;
        if (!found) {
            std::string list;
            for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
            Fail(entry.first, "unknown key '" + key + "' (expected one of: " + list + ")");
        }
    }
}

std::string YamlReader::Key(const YAML::Node& key) const {
    if (!key.IsScalar()) Fail(key, "a key must be a word, not a list or a mapping");
    return key.Scalar();
}

int YamlReader::Line() const { return assetgen::LineOf(node_); }

int YamlReader::LineOf(const char* key) const {
    // node_ is const here, so operator[] gives an undefined node for a missing key and doesn't
    // insert it.
    const YAML::Node value = node_[key];
    return value ? assetgen::LineOf(value) : Line();
}

void YamlReader::Fail(const YAML::Node& at, const std::string& message) const {
    throw SourceError(file_, assetgen::LineOf(at), message);
}

void YamlReader::Fail(const std::string& message) const { Fail(node_, message); }

double YamlReader::Number(const char* key, double fallback, double lo, double hi) const {
    const YAML::Node value = node_[key];
    // Only a missing key takes the fallback: "duty:" with nothing after it is a null node, which
    // fails the scalar test.
    if (!value) return fallback;
    double number = 0;
    // YAML's .nan and .inf decode as doubles, and NaN would slip past both range comparisons
    // below.
    if (!value.IsScalar() || !YAML::convert<double>::decode(value, number) || !std::isfinite(number))
        Fail(value, std::string("'") + key + "' must be a number");
    if (number < lo || number > hi) {
        std::ostringstream s;
        s << "'" << key << "' is " << number << ", outside " << lo << " .. " << hi;
        Fail(value, s.str());
    }
    return number;
}

int YamlReader::Integer(const char* key, int fallback, int lo, int hi) const {
    const YAML::Node value = node_[key];
    if (!value) return fallback;
    int number = 0;
    // decode refuses leftover text, so 1.5 fails here rather than becoming 1.
    if (!value.IsScalar() || !YAML::convert<int>::decode(value, number))
        Fail(value, std::string("'") + key + "' must be a whole number");
    if (number < lo || number > hi)
        Fail(value, std::string("'") + key + "' is " + std::to_string(number) + ", outside " + std::to_string(lo) +
                        " .. " + std::to_string(hi));
    return number;
}

std::string YamlReader::String(const char* key, const std::string& fallback) const {
    const YAML::Node value = node_[key];
    if (!value) return fallback;
    if (!value.IsScalar()) Fail(value, std::string("'") + key + "' must be text");
    return value.as<std::string>();
}

int YamlReader::Choice(const char* key, const std::vector<std::string>& choices, int fallback) const {
    const YAML::Node value = node_[key];
    if (!value) return fallback;
    const std::string text = String(key, "");
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == text) return int(i);
    std::string list;
    for (const auto& c : choices) list += (list.empty() ? "" : ", ") + c;
    Fail(value, std::string("'") + key + "' is '" + text + "' (expected one of: " + list + ")");
}

YamlReader YamlReader::Child(const char* key, const std::vector<std::string>& known) const {
    // A missing or null node becomes an empty mapping in the constructor, so every typed getter on
    // the child returns its fallback.
    return YamlReader(file_, node_[key], known);
}

}  // namespace assetgen
