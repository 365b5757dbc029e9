#pragma once
// FontFiles: where the text fonts live. The desktop asks fontconfig for an installed family; the browser
// build ships the same two families, cut down to the game's texts, in its packed files under /fonts.
#include <string>

namespace engine {

enum class FontRole {
    Primary,   ///< WenQuanYi Micro Hei: Chinese and Latin glyphs
    Fallback,  ///< DejaVu Sans: whatever the primary lacks
};

/// The font file for `role`, or "" when that family is not to be had (the caller logs and carries on).
std::string FindFontFile(FontRole role);

}  // namespace engine
