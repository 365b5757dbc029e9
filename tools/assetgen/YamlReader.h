#pragma once
// YamlReader: strict reading of a YAML mapping for the sound and music sources. Every key must be known,
// every number in range, and every mistake names the file and line it was found on.
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace assetgen {

class YamlReader {
public:
    /// Parses `text`; throws SourceError with the parser's line on malformed YAML.
    static YAML::Node Parse(const std::string& file, const std::string& text);

    /// Reads the mapping `node`; throws when it is not a mapping or holds a key outside `known`.
    YamlReader(std::string file, const YAML::Node& node, const std::vector<std::string>& known);

    const std::string& file() const { return file_; }
    const YAML::Node& node() const { return node_; }
    bool Has(const char* key) const { return bool(node_[key]); }
    /// 1-based line of the whole mapping or of one of its keys' values.
    int Line() const;
    int LineOf(const char* key) const;

    /// A number in [lo, hi]; `fallback` when the key is absent.
    double Number(const char* key, double fallback, double lo, double hi) const;
    int Integer(const char* key, int fallback, int lo, int hi) const;
    std::string String(const char* key, const std::string& fallback) const;
    /// One of `choices`, returned as its index; `fallback` index when absent.
    int Choice(const char* key, const std::vector<std::string>& choices, int fallback) const;
    /// A nested mapping read with its own known keys; an empty mapping when absent.
    YamlReader Child(const char* key, const std::vector<std::string>& known) const;

    [[noreturn]] void Fail(const YAML::Node& at, const std::string& message) const;
    [[noreturn]] void Fail(const std::string& message) const;
    /// A map key's text; a key that is a list or a map is refused at its position.
    std::string Key(const YAML::Node& key) const;

private:
    std::string file_;
    YAML::Node node_;
};

/// 1-based line of a node, 0 when the node carries no position.
int LineOf(const YAML::Node& node);

}  // namespace assetgen
