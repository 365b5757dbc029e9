#pragma once
// SourceError: a mistake in an art, sound or music source, reported as "file:line: what is wrong".
#include <stdexcept>
#include <string>

namespace assetgen {

class SourceError : public std::runtime_error {
public:
    /// `line` and `column` are 1-based; 0 leaves them out of the message.
    SourceError(const std::string& file, int line, const std::string& message, int column = 0);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    int column() const { return column_; }
    /// The message without the position prefix.
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    int line_ = 0;
    int column_ = 0;
    std::string reason_;
};

}  // namespace assetgen
