#pragma once
// DataError: a mistake in a data file, reported as "file:line:column: what is wrong".
#include <stdexcept>
#include <string>

namespace YAML { class Node; }

namespace engine {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    /// "file:line:column: message" with the node's 1-based position.
    static DataError At(const std::string& file, const YAML::Node& node, const std::string& message);
    static DataError At(const std::string& file, int line, int column, const std::string& message);
};

}  // namespace engine
