#include "SourceError.h"

namespace assetgen {

namespace {
std::string Format(const std::string& file, int line, int column, const std::string& message) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely on "literal" + std::string temporaries.
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line));
    if (line > 0 && column > 0) text.append(":").append(std::to_string(column));
    return text.append(": ").append(message);
}
}  // namespace

SourceError::SourceError(const std::string& file, int line, const std::string& message, int column)
    : std::runtime_error(Format(file, line, column, message)),
      file_(file),
      line_(line),
      column_(column),
      reason_(message) {}

}  // namespace assetgen
