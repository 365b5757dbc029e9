/*
 * Places sprite frames in one atlas image and writes the text that tells where each one went. Pack
 * first walks the frames to fix their rectangles, then allocates the atlas, whose size is known
 * only by then, then copies the pixels and last builds the YAML. The later loops pair rects[i]
 * with frames[i], so the first loop must add exactly one rectangle per frame, in order.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace assetgen {

std::string FormatNumber(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

namespace {

// Frame names are plain words, but a few plain words mean something else to YAML.
std::string YamlKey(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kReserved[] = {"true", "false", "yes", "no", "on", "off", "null", "y", "n"};
    // Names that start with a digit, '-' or '_' are quoted as well, since 7 would read as a
    // number. Nothing is escaped, so names must hold no quotes or backslashes; SheetParser lets
    // none through.
    bool quote = name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]));
    for (const char* r : kReserved) quote = quote || lower == r;
    return quote ? "\"" + name + "\"" : name;
}

}  // namespace

PackedSheet SheetPacker::Pack(const SpriteSheet& sheet) {
    PackedSheet out;
    const int pad = sheet.padding;
    int x = 0, y = 0, shelfHeight = 0, width = 0;
    for (const auto& frame : sheet.frames) {
        const int cellW = frame.pixels.width() + 2 * pad;
        const int cellH = frame.pixels.height() + 2 * pad;
        // A cell wider than maxWidth is still placed, alone on its shelf, and makes the atlas
        // wider than maxWidth. With maxWidth 64 and padding 1, two 30 x 30 frames fill a shelf
        // exactly (32 + 32 is not over 64) and a third starts a new one at y = 32.
        if (x > 0 && x + cellW > sheet.maxWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        out.rects.push_back({x + pad, y + pad, frame.pixels.width(), frame.pixels.height()});
        x += cellW;
        width = std::max(width, x);
        shelfHeight = std::max(shelfHeight, cellH);
    }
    out.atlas = Image(width, y + shelfHeight);

    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Image& pixels = sheet.frames[i].pixels;
        const PixelRect& r = out.rects[i];
        out.atlas.Blit(pixels, r.x, r.y);
        if (!sheet.extrude || pad == 0) continue;
        // Edge pixels repeat into the padding so filtering at a tile's border never picks up its neighbour.
        for (int py = -pad; py < r.h + pad; ++py)
            for (int px = -pad; px < r.w + pad; ++px) {
                if (px >= 0 && py >= 0 && px < r.w && py < r.h) continue;
                // Each coordinate is clamped on its own, so padding corners take the frame's
                // corner pixel: (-1, -1) reads (0, 0).
                out.atlas.Set(r.x + px, r.y + py, pixels.At(std::clamp(px, 0, r.w - 1), std::clamp(py, 0, r.h - 1)));
            }
    }

    std::string yaml = "pixelsPerUnit: " + std::to_string(sheet.pixelsPerUnit) + "\nframes:\n";
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const auto& f = sheet.frames[i];
        const PixelRect& r = out.rects[i];
        yaml += "  " + YamlKey(f.name) + ": {rect: [" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                std::to_string(r.w) + ", " + std::to_string(r.h) + "], pivot: [" + FormatNumber(f.pivotX) + ", " +
                FormatNumber(f.pivotY) + "]}\n";
    }
    out.yaml = std::move(yaml);
    return out;
}

}  // namespace assetgen
