#pragma once
// DataError: a mistake in a data file, reported as "file:line:column: what is wrong".
#include <stdexcept>
#include <string>
#include <string_view>

namespace YAML {
class Node;
struct Mark;
class Exception;
}  // namespace YAML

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
    /// The same at a parser mark (0-based); an unset mark reads 1:1.
    static DataError At(const std::string& file, const YAML::Mark& mark, const std::string& message);
    /// A syntax or conversion error yaml-cpp threw while `file` was read.
    static DataError From(const std::string& file, const YAML::Exception& e);
};

}  // namespace engine
