/*
 * Draws a UI label, breaking it into lines first when wrapping is on. DrawUI converts the
 * rectangle and font size to pixels, reuses the last wrap while text, size and width hold, and
 * passes the lines on with their alignment. Wrap cuts each source line into units and packs them
 * greedily, taking widths from the caller's measure function, so it needs no font itself.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("wrap", &Text::wrap);
}

namespace {

// Length in bytes of the UTF-8 sequence starting with `c` (1 for a stray byte, so nothing loops).
size_t SeqLen(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xe) return 3;
    if ((c >> 3) == 0x1e) return 4;
    return 1;
}

// From U+3000 on (CJK punctuation, kana, ideographs, hangul, full-width forms) a line may break before and
// after every character.
bool BreaksAnywhere(unsigned char lead) { return lead >= 0xe3 && lead < 0xf8; }

// Units that stay together: a word with its trailing spaces, or one wide character with its spaces.
std::vector<std::string_view> Units(std::string_view line) {
    std::vector<std::string_view> units;
    size_t i = 0;
    while (i < line.size()) {
        size_t start = i;
        auto lead = static_cast<unsigned char>(line[i]);
        if (line[i] != ' ' && BreaksAnywhere(lead)) {
            i += SeqLen(lead);
        } else {
            // Leading spaces stop this loop at once; the space loop below then consumes them, so
            // each pass still advances.
            while (i < line.size() && line[i] != ' ' && !BreaksAnywhere(static_cast<unsigned char>(line[i])))
                i += SeqLen(static_cast<unsigned char>(line[i]));
        }
        // A sequence cut short at the end of the line can step past it.
        if (i > line.size()) i = line.size();
        while (i < line.size() && line[i] == ' ') ++i;
        units.push_back(line.substr(start, i - start));
    }
    return units;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// With one unit of width per character and a limit of 5, "aa bb cc" splits into "aa ", "bb " and
// "cc". The first two measure 5 once trimmed and fit, the third would make 8, so the result is "aa
// bb", a break, then "cc".
std::string Text::Wrap(std::string_view text, float maxWidth, const std::function<float(std::string_view)>& measure) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string current;
        for (std::string_view u : Units(line)) {
            std::string candidate = current + std::string(u);
            // Trailing spaces do not count towards the width. The empty check lets an oversized
            // unit take a line instead of producing a blank one before it.
            if (!current.empty() && measure(TrimEnd(candidate)) > maxWidth) {
                out += TrimEnd(current);
                out += '\n';
                current = std::string(u);
            } else {
                current = std::move(candidate);
            }
        }
        out += TrimEnd(current);
        // Tested after the line is written, so text ending in a line break keeps its empty last
        // line.
        if (nl == std::string_view::npos) break;
        out += '\n';
        start = nl + 1;
    }
    return out;
}

int Text::PixelSize(float canvasScale) const {
    // Rounds to whole pixels, 14 units at scale 1.5 giving 21, and never goes below 1.
    return std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
}

void Text::DrawUI(DrawContext& ctx, const Canvas& canvas, float groupAlpha) {
    UIRect* r = rect();
    if (!r || text.empty() || !ctx.sdl()) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    ScreenRect sr = canvas.ToScreen(r->Box());
    int px = PixelSize(canvas.scaleFactor());
    const std::string* shown = &text;
    if (wrap && sr.w > 0) {
        // These three values are the cache key; anything else that comes to affect wrapping must
        // join it. Width changes of up to half a pixel keep the old lines.
        if (wrappedFrom_ != text || wrappedSize_ != px || std::fabs(wrappedWidth_ - sr.w) > 0.5f) {
            wrappedFrom_ = text;
            wrappedSize_ = px;
            wrappedWidth_ = sr.w;
            // Measured at the drawn pixel size, because sr.w is in pixels as well.
            wrapped_ = Wrap(text, sr.w, [px](std::string_view s) { return text::Measure(s, px).x; });
        }
        shown = &wrapped_;
    }

    // Relies on TextPlacement listing rows of three, left to right and top to bottom: MiddleRight
    // is 5, so column 2 and row 1. Reordering the enum would break this.
    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    TextVerticalAlign vertical = row == 0   ? TextVerticalAlign::Top
                                 : row == 1 ? TextVerticalAlign::Middle
                                            : TextVerticalAlign::Bottom;
    text::DrawInRect(ctx, *shown, sr, px, c, align, vertical);
}

}  // namespace engine
