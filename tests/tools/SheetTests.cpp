// Art sources: parsing, derived frames, packing into a PNG and the companion YAML, and refused files.
#include "Png.h"
#include "SheetPacker.h"
#include "SheetParser.h"
#include "SourceError.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

// The same colours as in the palettes below: #00d5ed is 0, 213, 237 and #ff1f64 is 255, 31, 100. A
// '.' pixel must come out as kClear.
constexpr Rgba kCyan{0, 213, 237, 255};
constexpr Rgba kMagenta{255, 31, 100, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Frame b has no rows of its own; its pixels are derived from frame a. The eight-digit colour
// carries alpha, 0x80 = 128.
const char* const kTwoFrames = R"(# two frames
palette
  C #00d5ed   bit Zero
  M #ff1f64   bit One
  h #ffffff80
frame a pivot 0.25 1px
  C.M
  CCM
  ..h
frame b from a flipx swap C=M M=C
)";

TEST(SheetTest, PacksFramesIntoPngWithRectsAndPivots) {
    const SpriteSheet sheet = SheetParser::Parse("t.txt", kTwoFrames);
    const PackedSheet packed = SheetPacker::Pack(sheet);
    // With one pixel of padding on every side, a starts at 1 and b at 1 + 3 + 1 + 1 = 6. The pivot
    // '1px' in a frame 3 high becomes 1/3, and flipx turns 0.25 into 1 - 0.25 = 0.75 while leaving
    // the y pivot alone.
    EXPECT_EQ(packed.yaml,
              "pixelsPerUnit: 16\nframes:\n"
              "  a: {rect: [1, 1, 3, 3], pivot: [0.25, 0.3333333333333333]}\n"
              "  b: {rect: [6, 1, 3, 3], pivot: [0.75, 0.3333333333333333]}\n");

    std::string error;
    // Pixels are checked after encoding and decoding, so the PNG code is covered along with the
    // packer.
    const Image png = Png::Decode(Png::Encode(packed.atlas), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(png.width(), 10);  // two 3-wide frames with a pixel of padding on each side
    EXPECT_EQ(png.height(), 5);
    // Frame a, row 0 at the PNG's top.
    EXPECT_EQ(png.At(1, 1), kCyan);
    EXPECT_EQ(png.At(2, 1), kClear);
    EXPECT_EQ(png.At(3, 1), kMagenta);
    // The h at column 2, row 2 of frame a, moved by the padding; its partial alpha must survive
    // the PNG.
    EXPECT_EQ(png.At(3, 3), (Rgba{255, 255, 255, 128}));
    EXPECT_EQ(png.At(0, 0), kClear);  // padding
    // Frame b is a mirrored with the bit colours exchanged: "M.C" reversed is "C.M" again, then swapped.
    EXPECT_EQ(png.At(6, 1), kCyan);
    EXPECT_EQ(png.At(8, 1), kMagenta);
    EXPECT_EQ(png.At(6, 2), kCyan);  // "CCM" -> swapped "MMC" -> mirrored "CMM"
    EXPECT_EQ(png.At(7, 2), kMagenta);
    // "..h" mirrored is "h..", and h is not named in the swap, so it keeps its colour.
    EXPECT_EQ(png.At(6, 3), (Rgba{255, 255, 255, 128}));
}

TEST(SheetTest, DefaultPivotIsCentreAndFlipYMirrorsIt) {
    const SpriteSheet sheet = SheetParser::Parse("t.txt", R"(palette
  C #00d5ed
frame a pivot 8px 0.25
  CCCCCCCCCCCCCCCC
  CCCCCCCCCCCCCCCC
frame b
  C
frame c from a flipy
)");
    // 8px of a row 16 wide is 0.5, while a bare 0.25 is already a fraction. Frame b names no pivot
    // and gets 0.5 on both axes; c starts from a's pivot, and flipy gives 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(sheet.frames[0].pivotX, 0.5);
    EXPECT_DOUBLE_EQ(sheet.frames[0].pivotY, 0.25);
    EXPECT_DOUBLE_EQ(sheet.frames[1].pivotX, 0.5);
    EXPECT_DOUBLE_EQ(sheet.frames[1].pivotY, 0.5);
    EXPECT_DOUBLE_EQ(sheet.frames[2].pivotY, 0.75);
}

TEST(SheetTest, ExtrudeRepeatsEdgePixelsIntoPadding) {
    const SpriteSheet sheet = SheetParser::Parse("t.txt",
                                                 "extrude\npadding 2\npalette\n  C #00d5ed\n  M #ff1f64\n"
                                                 "frame t\n  CM\n  MC\n");
    const PackedSheet packed = SheetPacker::Pack(sheet);
    // 2 of padding + 2 of frame + 2 of padding. The frame covers 2..3 on both axes, so each pixel
    // read below lies in the padding.
    ASSERT_EQ(packed.atlas.width(), 6);
    EXPECT_EQ(packed.atlas.At(0, 0), kCyan);     // corner takes the frame's top-left
    EXPECT_EQ(packed.atlas.At(5, 2), kMagenta);  // right of "CM"
    // The opposite corner takes the frame's bottom-right pixel, the C of "MC".
    EXPECT_EQ(packed.atlas.At(5, 5), kCyan);
    EXPECT_EQ(packed.atlas.At(2, 5), kMagenta);  // below "MC"
}

TEST(SheetTest, ShelvesWrapAtWidthWithoutOverlap) {
    std::string text = "width 40\npalette\n  C #00d5ed\n";
    // Frames are one row high and 10 to 16 wide. With padding they add up to 12 + 13 + ... + 18 =
    // 105 pixels, so a width of 40 needs at least three shelves. The indent alternates between 2
    // and 3 spaces, which must not count as pixels.
    for (int i = 0; i < 7; ++i)
        text +=
            "frame f" + std::to_string(i) + "\n" + std::string(i % 2 ? 3 : 2, ' ') + std::string(10 + i, 'C') + "\n";
    const PackedSheet packed = SheetPacker::Pack(SheetParser::Parse("t.txt", text));
    ASSERT_EQ(packed.rects.size(), 7u);
    for (size_t i = 0; i < packed.rects.size(); ++i) {
        const PixelRect& a = packed.rects[i];
        // The + 1 is the right-hand padding. A frame too wide for the limit may exceed it by
        // itself, hence a.w + 2; here the widest needs 18, so 40 applies.
        EXPECT_LE(a.x + a.w + 1, std::max(40, a.w + 2));
        EXPECT_LE(a.y + a.h + 1, packed.atlas.height());
        for (size_t j = i + 1; j < packed.rects.size(); ++j) {
            const PixelRect& b = packed.rects[j];
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis; touching edges count as apart.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    // Proves that wrapping happened, since one long row would pass the overlap check as well.
    EXPECT_GT(packed.rects.back().y, packed.rects.front().y);
}

TEST(SheetTest, ReservedWordsAreQuotedAsFrameNames) {
    const PackedSheet packed = SheetPacker::Pack(SheetParser::Parse("t.txt", "palette\n  C #00d5ed\nframe on\n  C\n"));
    // YAML 1.1 readers take a bare on as the boolean true, so without quotes the frame's name
    // would be lost.
    EXPECT_NE(packed.yaml.find("  \"on\": {rect:"), std::string::npos) << packed.yaml;
}

TEST(SheetTest, ALineOfOtherBlanksIsABlankLine) {
    const SpriteSheet sheet = SheetParser::Parse("art/odd.txt", "palette\n  C #00d5ed\n\v\f\nframe a\n  C\n");
    ASSERT_EQ(sheet.frames.size(), 1u);
}

struct BadSheet {
    const char* what;
    const char* text;
    const char* where;   // expected "file:line[:column]" prefix
    const char* reason;  // expected part of the message
};

class SheetErrorTest : public testing::TestWithParam<BadSheet> {};

TEST_P(SheetErrorTest, NamesFileAndLine) {
    const BadSheet& c = GetParam();
    try {
        SheetParser::Parse("art/bad.txt", c.text);
        FAIL() << c.what << ": accepted";
    } catch (const SourceError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(std::string(c.where) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// Columns count from 1 and include the indent: in "   CxC" the x is column 5. Faults that show up
// late are still placed on the frame's own line, as with a frame without rows or a pivot of 40px
// in a frame one pixel high. The empty sheet expects no line number, since the whole file is at
// fault.
INSTANTIATE_TEST_SUITE_P(
    Refused, SheetErrorTest,
    testing::Values(
        BadSheet{"unknown pixel", "palette\n  C #00d5ed\nframe a\n  CCC\n   CxC\n", "art/bad.txt:5:5",
                 "'x' is not in the palette"},
        BadSheet{"ragged row", "palette\n  C #00d5ed\nframe a\n  CC\n  C\n", "art/bad.txt:5", "1 pixels wide"},
        BadSheet{"duplicate frame", "palette\n  C #00d5ed\nframe a\n  C\nframe a\n  C\n", "art/bad.txt:5",
                 "already defined"},
        BadSheet{"from unknown", "palette\n  C #00d5ed\nframe b from a\n", "art/bad.txt:3", "'a' is not defined above"},
        BadSheet{"bad colour", "palette\n  C #00d5e\n", "art/bad.txt:2", "not a colour"},
        BadSheet{"dot coloured", "palette\n  . #000000\n", "art/bad.txt:2", "always transparent"},
        BadSheet{"twice in palette", "palette\n  C #000000\n  C #ffffff\n", "art/bad.txt:3", "already in the palette"},
        BadSheet{"unknown directive", "palette\n  C #00d5ed\nsprite a\n", "art/bad.txt:3",
                 "unknown directive 'sprite'"},
        BadSheet{"no rows", "palette\n  C #00d5ed\nframe a\nframe b\n  C\n", "art/bad.txt:3", "no pixel rows"},
        BadSheet{"stray indent", "  CC\n", "art/bad.txt:1", "outside a palette or frame"},
        BadSheet{"swap to nothing", "palette\n  C #00d5ed\nframe a\n  C\nframe b from a swap C=Q\n", "art/bad.txt:5",
                 "'Q', which is not in the palette"},
        BadSheet{"rows under from", "palette\n  C #00d5ed\nframe a\n  C\nframe b from a\n  C\n", "art/bad.txt:6",
                 "takes no pixel rows"},
        BadSheet{"pivot outside", "palette\n  C #00d5ed\nframe a pivot 0.5 40px\n  C\n", "art/bad.txt:3",
                 "outside the frame"},
        BadSheet{"bad option", "palette\n  C #00d5ed\nframe a mirror\n  C\n", "art/bad.txt:3", "unknown frame option"},
        BadSheet{"bad padding", "padding lots\n", "art/bad.txt:1", "whole number"},
        BadSheet{"empty sheet", "# nothing\npalette\n  C #00d5ed\n", "art/bad.txt", "no frames"}),
    [](const testing::TestParamInfo<BadSheet>& info) {
        std::string name = info.param.what;
        // Makes names GoogleTest accepts, such as ragged_row.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(PngTest, SameImageGivesSameBytesAndRejectsGarbage) {
    Image image(5, 3);
    image.Set(4, 2, kMagenta);
    // Identical bytes let the generator see that an atlas has not changed and leave its file
    // alone.
    EXPECT_EQ(Png::Encode(image), Png::Encode(image));
    std::string error;
    std::vector<uint8_t> bytes = Png::Encode(image);
    // Half a file still begins with the PNG signature, so this reaches checks beyond it. Failure
    // shows as an image of width 0 with the reason in error.
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(Png::Decode(bytes, error).width(), 0);
    EXPECT_NE(error, "");
    // The string still holds the last failure's message, which must be replaced.
    EXPECT_EQ(Png::Decode({1, 2, 3}, error).width(), 0);
    EXPECT_EQ(error, "not a PNG file");
}

}  // namespace
}  // namespace assetgen
