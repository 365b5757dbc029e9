/*
 * Reads a YAML file or text into a node tree and reports failures as DataError under the display
 * name. Files go through ParseYamlText too, so both meet the same checks.
 */
#include "engine/data/YamlParse.h"

#include <fstream>
#include <sstream>

#include "engine/data/DataError.h"
#include "engine/data/YamlGuard.h"

namespace engine {

YAML::Node ParseYamlText(const std::string& text, const std::string& displayName) {
    if (text.size() > kMaxYamlFileBytes)
        throw DataError::At(displayName, 1, 1,
                            "the file is larger than " + std::to_string(kMaxYamlFileBytes >> 20) + " MB");
    // Must run before YAML::Load, which builds the tree these limits are there to bound.
    if (auto problem = CheckYaml(text))
        throw DataError::At(displayName, problem->line, problem->column, problem->message);
    try {
        return YAML::Load(text);
    } catch (const YAML::Exception& e) {
        throw DataError::From(displayName, e);
    }
}

YAML::Node ParseYamlFile(const std::string& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(displayName + ":1:1: cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only the input stream is tested: an empty file sets the fail state on `ss` and still parses
    // as empty text.
    if (in.bad()) throw DataError(displayName + ":1:1: cannot read the file");
    return ParseYamlText(ss.str(), displayName);
}

}  // namespace engine
