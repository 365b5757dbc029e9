/*
 * Turns the text of an art source into a SpriteSheet in one pass from top to bottom, stopping at
 * the first mistake with an exception. The Parser constructor cuts the text into trimmed, numbered
 * lines without blanks and comments; Run then dispatches on the first word of each unindented
 * line, and the palette and frame readers consume the indented lines below it and return the index
 * of the next line to read. Order matters in the source: pixel characters are resolved to colours
 * as a frame is read, so its palette entries must come earlier, and so must a frame that another
 * is derived from.
 */
#include "SheetParser.h"

#include "SourceError.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace assetgen {

namespace {

// Limit for each side of a frame with its own pixel rows; derived frames keep the size of their
// base, so they stay within it too.
constexpr int kMaxFrameSize = 1024;
// All frames together: a 4096 x 4096 sheet at most, so a small source of derived frames cannot ask for
// gigabytes.
constexpr long long kMaxSheetPixels = 4096LL * 4096;

// One source line that holds something. The number counts the skipped lines too, so errors point
// at the right place in the file.
struct Line {
    int number = 0;
    bool indented = false;
    int indent = 0;    // leading blanks, for column numbers
    std::string text;  // trimmed
};

// Every blank that Words splits on, so a line that trims to text always has a first word.
constexpr const char* kBlanks = " \t\r\v\f\n";

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(kBlanks);
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(kBlanks);
    return s.substr(a, b - a + 1);
}

// Splits on runs of blanks and never yields an empty word, so callers may index the characters of
// a word without checking its length first.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// '#' is left out because a trimmed line that starts with it is dropped as a comment, which would
// silently lose a pixel row. Bytes outside ASCII fail one of the two bounds whether char is signed
// or not.
bool IsPixelChar(char c) { return c > ' ' && c < 127 && c != '#'; }

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Rgba> ParseColour(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    uint8_t v[4] = {0, 0, 0, 255};
    // Each round reads the two digits after position i, so 7 characters fill three channels and 9
    // fill four; alpha stays 255 when it is not given. "#00d5ed" gives 0, 13 * 16 + 5 = 213, 14 *
    // 16 + 13 = 237 and 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = uint8_t(hi * 16 + lo);
    }
    return Rgba{v[0], v[1], v[2], v[3]};
}

std::optional<double> ParseNumber(const std::string& s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be used up, so "0.5x" is refused. from_chars also accepts "inf" and
    // "nan", which would slip through or confuse later range checks, hence the test for a finite
    // value.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too large for int sets ec and is refused here, not wrapped round.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Holds the state of one parse. lines_ is filled by the constructor and not changed after that, so
// the readers can keep references and pointers into it. Run moves the sheet out at the end, so a
// Parser is good for one call.
class Parser {
public:
    Parser(const std::string& file, const std::string& text) : file_(file) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            const std::string t = Trim(raw);
            // Comments go before any reader sees them, so they may stand between palette entries
            // or pixel rows without ending the block, at any indentation.
            if (t.empty() || t[0] == '#') continue;
            const int indent = int(raw.find_first_not_of(" \t"));
            lines_.push_back({number, indent > 0, indent, t});
        }
    }

    SpriteSheet Run() {
        size_t i = 0;
        while (i < lines_.size()) {
            const Line& line = lines_[i];
            // The readers consume the indented lines that belong to them, so one that turns up
            // here follows an option such as 'padding' or opens the file.
            if (line.indented) Fail(line, "indented line outside a palette or frame");
            const auto words = Words(line.text);
            const std::string& key = words[0];
            if (key == "palette") {
                if (words.size() != 1) Fail(line, "'palette' takes nothing on its line; list colours below it");
                // Entries add to those read before, so a source may have several palette blocks.
                i = ReadPalette(i + 1);
            } else if (key == "frame") {
                i = ReadFrame(i, words);
            } else if (key == "pixelsPerUnit") {
                sheet_.pixelsPerUnit = IntOption(line, words, 1, 4096);
                ++i;
            } else if (key == "padding") {
                sheet_.padding = IntOption(line, words, 0, 64);
                ++i;
            } else if (key == "width") {
                sheet_.maxWidth = IntOption(line, words, 1, 16384);
                ++i;
            } else if (key == "extrude") {
                if (words.size() != 1) Fail(line, "'extrude' takes no value");
                sheet_.extrude = true;
                ++i;
            } else {
                Fail(line, "unknown directive '" + key +
                               "' (expected palette, frame, pixelsPerUnit, padding, width or extrude)");
            }
        }
        // There is no single line to blame for a missing frame, so 0 stands in for the line
        // number.
        if (sheet_.frames.empty()) throw SourceError(file_, 0, "the sheet has no frames");
        return std::move(sheet_);
    }

private:
    // Being noreturn, it ends the caller's path: code after a failed check may dereference an
    // optional or use a pointer without testing it again.
    [[noreturn]] void Fail(const Line& line, const std::string& message, int column = 0) const {
        throw SourceError(file_, line.number, message, column);
    }

    int IntOption(const Line& line, const std::vector<std::string>& words, int lo, int hi) const {
        if (words.size() != 2) Fail(line, "'" + words[0] + "' takes one whole number");
        const auto v = ParseInt(words[1]);
        if (!v || *v < lo || *v > hi)
            Fail(line,
                 "'" + words[0] + "' must be a whole number in " + std::to_string(lo) + " .. " + std::to_string(hi));
        return *v;
    }

    // Takes the index of the first line below 'palette' and returns that of the first unindented
    // line, or the line count at the end of the text. An empty block is accepted.
    size_t ReadPalette(size_t i) {
        for (; i < lines_.size() && lines_[i].indented; ++i) {
            const Line& line = lines_[i];
            auto words = Words(line.text);
            // Anything after the colour is a note for the reader ("C #00d5ed  visor").
            if (words.size() > 2) words.resize(2);
            if (words.size() != 2 || words[0].size() != 1)
                Fail(line, "a palette line is one character and a colour, like 'C #00d5ed'");
            const char c = words[0][0];
            // Tested apart because '.' would pass IsPixelChar; the frame readers skip it before
            // they look in the palette, so a colour given to it would never show.
            if (c == '.') Fail(line, "'.' is always transparent and cannot be given a colour");
            if (!IsPixelChar(c)) Fail(line, std::string("'") + c + "' cannot be a pixel character");
            const auto colour = ParseColour(words[1]);
            if (!colour) Fail(line, "'" + words[1] + "' is not a colour (#rrggbb or #rrggbbaa)");
            // Refusing duplicates also keeps derived frames true to their base: they look their
            // characters up again later, and an entry cannot have changed in between.
            if (palette_.count(c)) Fail(line, std::string("'") + c + "' is already in the palette");
            palette_[c] = *colour;
        }
        return i;
    }

    // Reads "pivot X Y", where each value is a fraction 0..1 or a pixel count with "px".
    double PivotValue(const Line& line, const std::string& word, int size) const {
        // A bare "px" is too short to count as a pixel value and fails as a number below.
        const bool pixels = word.size() > 2 && word.compare(word.size() - 2, 2, "px") == 0;
        const auto v = ParseNumber(pixels ? word.substr(0, word.size() - 2) : word);
        if (!v) Fail(line, "pivot value '" + word + "' is not a number (0..1, or pixels like 8px)");
        // Pixels become a fraction of the frame's side, so "8px" in a frame 16 wide gives 0.5.
        // Both edges are allowed: 0px gives 0 and 16px gives 1.
        const double fraction = pixels ? *v / size : *v;
        if (fraction < 0 || fraction > 1) Fail(line, "pivot value '" + word + "' lies outside the frame");
        return fraction;
    }

    // Reads one frame from its header at index i and returns the index after its last row. The
    // header's options are gathered first, since they may come in any order; then the pixels come
    // either from the rows below or from an earlier frame's characters, and the pivot is settled
    // last. The frame joins the sheet only once all checks have passed.
    size_t ReadFrame(size_t i, const std::vector<std::string>& words) {
        const Line& header = lines_[i];
        if (words.size() < 2) Fail(header, "'frame' needs a name");
        SheetFrame frame;
        frame.name = words[1];
        frame.line = header.number;
        for (char c : frame.name)
            if (!IsNameChar(c)) Fail(header, "frame name '" + frame.name + "' may hold only letters, digits, _ and -");
        if (sheet_.Find(frame.name)) Fail(header, "frame '" + frame.name + "' is already defined");

        // Kept as text until the pixels are read, because a value in px needs the frame's size to
        // become a fraction.
        std::optional<std::pair<std::string, std::string>> pivot;
        std::string from;
        bool flipX = false, flipY = false;
        std::map<char, char> swaps;
        for (size_t w = 2; w < words.size(); ++w) {
            const std::string& word = words[w];
            if (word == "pivot") {
                if (w + 2 >= words.size()) Fail(header, "'pivot' needs two values");
                pivot = std::make_pair(words[w + 1], words[w + 2]);
                w += 2;
            } else if (word == "from") {
                if (w + 1 >= words.size()) Fail(header, "'from' needs a frame name");
                from = words[++w];
            } else if (word == "flipx") {
                flipX = true;
            } else if (word == "flipy") {
                flipY = true;
            } else if (word == "swap") {
                size_t pairs = 0;
                // Takes words for as long as they look like pairs; the first that does not is
                // handed back to the outer loop as the next option. In "swap c=m d=n flipx" two
                // pairs are taken and flipx is then read as usual.
                while (w + 1 < words.size() && words[w + 1].size() == 3 && words[w + 1][1] == '=') {
                    const std::string& pair = words[++w];
                    if (swaps.count(pair[0])) Fail(header, std::string("'") + pair[0] + "' is swapped twice");
                    swaps[pair[0]] = pair[2];
                    ++pairs;
                }
                if (pairs == 0) Fail(header, "'swap' needs pairs like c=m");
            } else {
                Fail(header, "unknown frame option '" + word + "' (expected pivot, from, flipx, flipy or swap)");
            }
        }
        ++i;

        if (from.empty()) {
            if (flipX || flipY || !swaps.empty()) Fail(header, "flipx, flipy and swap need 'from OTHER'");
            std::vector<const Line*> rows;
            for (; i < lines_.size() && lines_[i].indented; ++i) rows.push_back(&lines_[i]);
            if (rows.empty()) Fail(header, "frame '" + frame.name + "' has no pixel rows");
            const int width = int(rows[0]->text.size());
            // Checked before the image is allocated, so an oversized frame costs no pixel memory.
            if (int(rows.size()) > kMaxFrameSize || width > kMaxFrameSize)
                Fail(header, "frame '" + frame.name + "' is larger than " + std::to_string(kMaxFrameSize) + " pixels");
            frame.pixels = Image(width, int(rows.size()));
            for (size_t y = 0; y < rows.size(); ++y) {
                const Line& row = *rows[y];
                if (int(row.text.size()) != width)
                    Fail(row, "row is " + std::to_string(row.text.size()) + " pixels wide, the frame's first row " +
                                  std::to_string(width));
                for (int x = 0; x < width; ++x) {
                    const char c = row.text[x];
                    // Transparent pixels are not written; they keep what a new Image holds.
                    if (c == '.') continue;
                    const auto it = palette_.find(c);
                    if (it == palette_.end())
                        Fail(row, std::string("'") + c + "' is not in the palette", ColumnOf(row, x));
                    frame.pixels.Set(x, int(y), it->second);
                }
            }
            // Rows kept as characters so that derived frames can swap them.
            std::vector<std::string> chars;
            chars.reserve(rows.size());
            for (const Line* row : rows) chars.push_back(row->text);
            sources_[frame.name] = std::move(chars);
        } else {
            if (i < lines_.size() && lines_[i].indented)
                Fail(lines_[i], "a frame made 'from' another takes no pixel rows");
            // The frame being read is not in the sheet yet, so one that names itself as its base
            // fails here too.
            const SheetFrame* base = sheet_.Find(from);
            if (!base) Fail(header, "frame '" + from + "' is not defined above");
            // A copy, so the base stays as it was. Each frame in the sheet has stored its
            // characters in sources_, so at() finds them once Find has succeeded.
            std::vector<std::string> chars = sources_.at(from);
            for (auto& row : chars)
                for (char& c : row) {
                    // Each character is replaced at most once, from its old value, so "c=m m=c"
                    // exchanges the two instead of merging them. '.' may stand on either side:
                    // "c=." makes pixels transparent and ".=c" fills the transparent ones.
                    const auto s = swaps.find(c);
                    if (s != swaps.end()) c = s->second;
                }
            if (flipX)
                for (auto& row : chars) row = std::string(row.rbegin(), row.rend());
            if (flipY) chars = std::vector<std::string>(chars.rbegin(), chars.rend());
            const int width = int(chars[0].size());
            frame.pixels = Image(width, int(chars.size()));
            for (size_t y = 0; y < chars.size(); ++y)
                for (int x = 0; x < width; ++x) {
                    const char c = chars[y][x];
                    if (c == '.') continue;
                    const auto it = palette_.find(c);
                    // Only characters that really occur get here, so a swap to an unknown
                    // character passes if nothing in the base uses its left side.
                    if (it == palette_.end())
                        Fail(header, std::string("swap makes '") + c + "', which is not in the palette");
                    frame.pixels.Set(x, int(y), it->second);
                }
            // An inherited pivot is mirrored with the pixels so that it stays on the same spot of
            // the drawing: 0.25 becomes 0.75 under flipx.
            frame.pivotX = flipX ? 1.0 - base->pivotX : base->pivotX;
            frame.pivotY = flipY ? 1.0 - base->pivotY : base->pivotY;
            // Stored after swaps and flips, so a frame derived from this one starts from what this
            // one shows, and chains of 'from' build up step by step.
            sources_[frame.name] = std::move(chars);
        }
        // A pivot in the header replaces the inherited one and is not mirrored: it refers to the
        // finished frame.
        if (pivot) {
            frame.pivotX = PivotValue(header, pivot->first, frame.pixels.width());
            frame.pivotY = PivotValue(header, pivot->second, frame.pixels.height());
        }
        sheetPixels_ += static_cast<long long>(frame.pixels.width()) * frame.pixels.height();
        // Tested once the frame's image exists, so the total overshoots by one frame at most
        // before parsing stops. Sixteen frames of 1024 x 1024 just fit; anything more fails.
        // Padding is not counted.
        if (sheetPixels_ > kMaxSheetPixels)
            Fail(header, "the sheet's frames hold more than " + std::to_string(kMaxSheetPixels) + " pixels together");
        sheet_.frames.push_back(std::move(frame));
        return i;
    }

    // 1-based column of pixel x in the original line (rows are stored trimmed).
    static int ColumnOf(const Line& row, int x) { return row.indent + x + 1; }

    std::string file_;
    std::vector<Line> lines_;
    std::map<char, Rgba> palette_;
    // Final characters of each finished frame by name, top row first.
    std::map<std::string, std::vector<std::string>> sources_;
    SpriteSheet sheet_;
    long long sheetPixels_ = 0;
};

}  // namespace

SpriteSheet SheetParser::Parse(const std::string& file, const std::string& text) { return Parser(file, text).Run(); }

}  // namespace assetgen
