/*
 * Loads text assets and supplies the UTF-8 helpers they rely on. The registered loader resolves
 * the path and reads a bounded number of bytes, then FromBytes checks the size, strips the
 * byte-order mark and validates the rest. A refusal gives a null pointer and an error with a
 * position.
 */
#include "engine/data/TextAsset.h"

#include <fstream>
#include <iterator>

namespace engine {

namespace utf8 {

size_t FindInvalid(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned cp;
        // Leads start at C2 because C0 and C1 could only encode values below 0x80, so two-byte
        // forms need no overlong check later.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else return i;  // a continuation byte on its own, or a lead byte that only overlong forms use
        // A sequence cut off by the end is invalid; checking here keeps the loop below inside the
        // text.
        if (n - i < len) return i;
        for (size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // The shortest form is required: E0 80 80 decodes to 0, below 0x800, and is refused.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return i;
        if (cp >= 0xD800 && cp <= 0xDFFF) return i;
        i += len;
    }
    return std::string_view::npos;
}

size_t NextCodePoint(std::string_view s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

size_t CodePointCount(std::string_view s) {
    size_t count = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace utf8

std::string TextAsset::resourceName() const {
    std::string_view n = name;
    if (auto slash = n.rfind('/'); slash != std::string_view::npos) n.remove_prefix(slash + 1);
    // Only the last extension goes, so "a/b.c.d" gives "b.c"; a leading dot is kept, so ".notes"
    // stays whole.
    if (auto dot = n.rfind('.'); dot != std::string_view::npos && dot > 0) n = n.substr(0, dot);
    return std::string(n);
}

std::shared_ptr<TextAsset> TextAsset::FromBytes(std::string bytes, const std::string& displayName, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = displayName + ":1:1: the file is larger than the " + std::to_string(kMaxBytes) +
                " bytes a text asset may have";
        return nullptr;
    }
    // Removed before validation, so columns count from the first visible character.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    if (size_t bad = utf8::FindInvalid(bytes); bad != std::string::npos) {
        // Columns count code points, which works because everything before `bad` is valid: after a
        // two-byte "é" the bad byte is at offset 2 but column 2.
        int line = 1, column = 1;
        for (size_t i = 0; i < bad; ++i) {
            if (bytes[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) ++column;
        }
        error =
            displayName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": the text is not valid UTF-8";
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->text = std::move(bytes);
    return asset;
}

namespace {

std::shared_ptr<Asset> LoadTextAsset(const std::string& name, std::string& error) {
    std::string display = name + ".txt";
    std::string path = Assets::ResolvePath(display, error);
    if (path.empty()) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = display + ":1:1: cannot open the file";
        return nullptr;
    }
    // Read one byte past the cap, never the whole of an oversized file.
    std::string bytes;
    // The extra byte lets FromBytes see an oversized file as too large instead of accepting a
    // truncated one.
    bytes.resize(TextAsset::kMaxBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the stream's fail state, so gcount, not the stream,
    // tells what was read.
    bytes.resize(static_cast<size_t>(in.gcount()));
    auto asset = TextAsset::FromBytes(std::move(bytes), display, error);
    if (asset) asset->name = name;
    return asset;
}

[[maybe_unused]] const bool kLoaderRegistered = [] {
    Assets::SetLoader<TextAsset>(LoadTextAsset);
    return true;
}();

}  // namespace

}  // namespace engine
