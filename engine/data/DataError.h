#pragma once
// DataError: a mistake in a data file, reported as "file:line:column: what is wrong".
#include <stdexcept>
#include <string>
#include <string_view>

namespace YAML { class Node; }

namespace engine {

/// `text` with control characters and bytes that are not UTF-8 written as \xNN (valid UTF-8 is kept).
std::string EscapeForMessage(std::string_view text);
/// Valid UTF-8 without control characters.
bool IsCleanUtf8(std::string_view text);

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// "file:line:column: message" with the node's 1-based position.
    static DataError At(const std::string& file, const YAML::Node& node, const std::string& message);
    static DataError At(const std::string& file, int line, int column, const std::string& message);
};

}  // namespace engine
