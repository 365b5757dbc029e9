#pragma once
// TextAsset: a plain UTF-8 text file a designer writes (dialog scripts). The name "dialogs/intro_move"
// reads assets/dialogs/intro_move.txt. The loader refuses files above kMaxBytes and text that is not valid
// UTF-8 (naming the line and column), and drops a leading byte-order mark, so `text` is always clean UTF-8.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    static constexpr size_t kMaxBytes =
        size_t{256} * 1024;  ///< a script is a few kilobytes; anything this big is a mistake

    std::string text;  ///< the file's contents, valid UTF-8 without a byte-order mark

    /// The file's own name without folder and extension ("intro_move"): what identifies a dialog.
    std::string resourceName() const;

    /// Checks and cleans file contents; empty with `error` ("FILE:LINE:COLUMN: what") when refused.
    static std::shared_ptr<TextAsset> FromBytes(std::string bytes, const std::string& displayName, std::string& error);
};

namespace utf8 {
/// Byte offset of the first invalid sequence (overlong forms, surrogates and values past U+10FFFF count as
/// invalid), or npos when the whole text is valid.
size_t FindInvalid(std::string_view text);
/// Byte offset just past the code point that starts at `pos` (valid UTF-8 assumed; never past the end).
size_t NextCodePoint(std::string_view text, size_t pos);
/// Number of code points (valid UTF-8 assumed).
size_t CodePointCount(std::string_view text);
}  // namespace utf8

}  // namespace engine
