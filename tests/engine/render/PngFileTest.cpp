// Reading and writing PNG: every colour type an art tool may save, broken files refused with their path,
// and pictures written and read back unchanged.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArtFixture.h"
#include "engine/render/PngFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace gctest {
namespace {

using engine::PngFile;

// PNG files put together byte by byte, independent of the code under test: IHDR, optional PLTE and tRNS,
// one IDAT of stored (uncompressed) deflate blocks, IEND.
void Put32(std::string& out, uint32_t v) {
    // PNG stores its numbers with the highest byte first, so 37 is written as 0, 0, 0, 37 whatever
    // the byte order of the machine.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}
// The CRC-32 that PNG puts after each chunk, worked out bit by bit without a table.
uint32_t Crc32(const std::string& bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        // 0 - (c & 1) is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}
std::string Chunk(const std::string& type, const std::string& data) {
    std::string out;
    Put32(out, static_cast<uint32_t>(data.size()));
    // The length counts the data alone, but the checksum covers the type and the data. An empty
    // chunk such as IEND therefore takes 12 bytes: length, type and CRC.
    std::string body = type + data;
    out += body;
    Put32(out, Crc32(body));
    return out;
}
// Wraps raw bytes in a zlib stream without compressing them: a two-byte header, stored blocks,
// then the Adler-32 checksum.
std::string Stored(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // The body runs at least once, so empty input still gets the one final block a valid stream
    // needs.
    do {
        // A stored block keeps its length in 16 bits, hence at most 65535 bytes each; 70000 bytes
        // would become blocks of 65535 and 4465.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        // The lowest bit marks the last block and the two bits above it, both 0, mean "stored".
        // The length follows low byte first, then its complement, which decoders use as a check.
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xff);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xff);
        out += static_cast<char>((~n >> 8) & 0xff);
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 keeps two sums modulo 65521, the first starting at 1. It covers the raw bytes, not
    // the block headers, and is written high byte first, unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(out, (b << 16) | a);
    return out;
}
/// `rows` holds each scanline's bytes (the filter byte, 0, is added here), pass by pass when `interlaced`.
std::string MakePng(uint32_t w, uint32_t h, int depth, int colourType, const std::vector<std::string>& rows,
                    const std::string& palette = "", const std::string& transparency = "", bool interlaced = false) {
    std::string header;
    Put32(header, w);
    Put32(header, h);
    // The zeros are the only compression and filter methods PNG defines. With the two sizes this
    // makes the 13 bytes of an IHDR.
    header += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlaced)};
    std::string raw;
    // Rows are not checked against the width and height, which lets a test build a header that
    // promises more than the data holds.
    for (auto& r : rows) raw += '\0' + r;
    std::string png = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header);
    // The order matters: a palette has to come before its transparency, and both before the image
    // data.
    if (!palette.empty()) png += Chunk("PLTE", palette);
    if (!transparency.empty()) png += Chunk("tRNS", transparency);
    return png + Chunk("IDAT", Stored(raw)) + Chunk("IEND", "");
}
// Takes ints so that bytes above 127 can be listed as plain numbers.
std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

// Steps to the row in bytes, because the pitch may be wider than the pixels, and only then indexes
// whole pixels. The surface must have 32 bits per pixel.
uint32_t PixelOf(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

class PngFileTest : public ArtFixture {
protected:
    // Binary mode keeps line feeds inside the picture data from being translated on some
    // platforms. The temporary stream closes at the end of its statement, so the file is complete
    // before the path is returned. The folder must already exist.
    std::string Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
        return (root_ / rel).string();
    }
};

struct KindCase {
    const char* what;
    std::string png;
    // Each value is 0xAARRGGBB.
    std::vector<uint32_t> argb;  // 2 x 2, row by row
};

TEST_F(PngFileTest, EveryColourTypeLoadsAsTheSameArgbPixels) {
    // Some expected values need working out. A fully transparent pixel keeps its colour, as in
    // 0x000000ff. A palette byte of 0x10 at 2 bits per pixel reads 00 01, entries 0 and 1, and
    // 0x90 reads 10 01, entries 2 and 1. A 16-bit sample comes down to 8 bits, so bytes 128 and 9
    // give 0x80. Files without alpha come out opaque.
    const std::vector<KindCase> cases = {
        {"RGBA",
         MakePng(2, 2, 8, 6, {Bytes({255, 0, 0, 255, 0, 255, 0, 128}), Bytes({0, 0, 255, 0, 10, 20, 30, 40})}),
         {0xffff0000, 0x8000ff00, 0x000000ff, 0x280a141e}},
        {"RGB",
         MakePng(2, 2, 8, 2, {Bytes({255, 0, 0, 0, 255, 0}), Bytes({0, 0, 255, 10, 20, 30})}),
         {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff0a141e}},
        {"grey",
         MakePng(2, 2, 8, 0, {Bytes({0, 128}), Bytes({255, 7})}),
         {0xff000000, 0xff808080, 0xffffffff, 0xff070707}},
        {"grey and alpha",
         MakePng(2, 2, 8, 4, {Bytes({200, 255, 200, 0}), Bytes({50, 128, 0, 255})}),
         {0xffc8c8c8, 0x00c8c8c8, 0x80323232, 0xff000000}},
        {"palette with a transparent entry",
         MakePng(2, 2, 8, 3, {Bytes({0, 1}), Bytes({2, 0})}, Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}),
                 Bytes({255, 0, 128})),
         {0xffff0000, 0x0000ff00, 0x800000ff, 0xffff0000}},
        {"palette of 2 bits",
         MakePng(2, 2, 2, 3, {Bytes({0x10}), Bytes({0x90})}, Bytes({0, 0, 0, 9, 9, 9, 80, 90, 100})),
         {0xff000000, 0xff090909, 0xff505a64, 0xff090909}},
        {"RGBA of 16 bits",
         MakePng(2, 2, 16, 6,
                 {Bytes({255, 1, 0, 2, 0, 3, 255, 4, 0, 0, 255, 255, 0, 0, 128, 9}),
                  Bytes({0, 0, 0, 0, 255, 255, 0, 0, 10, 0, 20, 0, 30, 0, 40, 0})}),
         {0xffff0000, 0x8000ff00, 0x000000ff, 0x280a141e}},
        // Of 2 x 2 pixels, the first pass holds the top left, the sixth the top right, the seventh the bottom row.
        {"interlaced RGB",
         MakePng(2, 2, 8, 2, {Bytes({1, 2, 3}), Bytes({4, 5, 6}), Bytes({7, 8, 9, 10, 11, 12})}, "", "", true),
         {0xff010203, 0xff040506, 0xff070809, 0xff0a0b0c}},
    };
    for (const auto& c : cases) {
        const std::string path = Write(std::string("art/") + c.what + ".png", c.png);
        std::string error;
        SDL_Surface* s = PngFile::Load(path, error);
        ASSERT_NE(s, nullptr) << c.what << ": " << error;
        // PixelOf reads raw 32-bit values, so the comparison below holds only for this one format.
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888) << c.what;
        ASSERT_EQ(s->w, 2) << c.what;
        ASSERT_EQ(s->h, 2) << c.what;
        // Walks the four pixels row by row: i % 2 is the column and i / 2 the row.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(PixelOf(s, i % 2, i / 2), c.argb[static_cast<size_t>(i)]) << c.what << ", pixel " << i;
        // Load hands the surface over, and the caller frees it.
        SDL_FreeSurface(s);
    }
}

TEST_F(PngFileTest, ABrokenFileIsRefusedWithItsPathAndTheSpriteLoaderLogsIt) {
    // A valid 16 x 16 RGBA picture, each row 16 * 4 = 64 bytes, from which several broken files
    // below are cut.
    const std::string good = MakePng(16, 16, 8, 6, std::vector<std::string>(16, std::string(64, '\x55')));
    struct BrokenCase {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // "noend" loses the last 12 bytes, exactly the IEND chunk. "garbage" keeps the first 33 bytes,
    // the 8-byte signature and the 25-byte IHDR chunk, and adds data that is no zlib stream but
    // has a correct checksum, so the failure must come from decompressing.
    const std::vector<BrokenCase> cases = {
        {"text", "this is not a picture\n", "not a PNG file"},
        {"empty", "", "not a PNG file"},
        {"cut", good.substr(0, good.size() / 2), "cannot decode the PNG"},
        {"noend", good.substr(0, good.size() - 12), "cannot decode the PNG"},
        {"garbage", good.substr(0, 33) + Chunk("IDAT", std::string(40, '\x7f')) + Chunk("IEND", ""),
         "cannot decode the PNG"},
        // Claims four gigapixels in a few bytes: refused before anything that size is made.
        {"huge", MakePng(65536, 65536, 8, 6, {std::string(4, '\0')}), "cannot decode the PNG"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(std::string("art/") + c.name + ".png", c.bytes);
        std::string error;
        EXPECT_EQ(PngFile::Load(path, error), nullptr) << c.name;
        EXPECT_EQ(error.rfind(path + ": " + c.reason, 0), 0u) << c.name << ": " << error;
        // The same file is then asked for as a sprite by its bare name. The loader must give
        // nothing back and log the reason from the direct load word for word.
        EXPECT_FALSE(engine::Assets::Load<engine::Sprite>(c.name)) << c.name;
        EXPECT_TRUE(Logged("Asset '" + std::string(c.name) + "' not loaded: " + error, engine::LogLevel::Warning))
            << c.name;
    }
    std::string error;
    const std::string missing = (root_ / "art/missing.png").string();
    // A file that is not there gets a different reason from one that opens but holds no picture.
    EXPECT_EQ(PngFile::Load(missing, error), nullptr);
    EXPECT_EQ(error, missing + ": cannot open the file");
}

TEST_F(PngFileTest, SavedPicturesReadBackPixelForPixel) {
    // An odd width, so rows are not a round number of bytes, and every alpha value.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 9, 32, SDL_PIXELFORMAT_ARGB8888);
    // A fixed seed gives the same noise on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps, which is well defined.
    uint32_t seed = 12345;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x] =
                seed;
        }
    const std::string path = (root_ / "noise.png").string();
    std::string error;
    ASSERT_TRUE(PngFile::Save(s, path, error)) << error;
    SDL_Surface* back = PngFile::Load(path, error);
    ASSERT_NE(back, nullptr) << error;
    ASSERT_EQ(back->w, s->w);
    ASSERT_EQ(back->h, s->h);
    // Differences are counted, so a broken writer gives one failure with a number instead of one
    // for each of the 333 pixels.
    int differing = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) differing += PixelOf(s, x, y) != PixelOf(back, x, y);
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(back);

    // Another pixel format goes in converted: no alpha channel reads back opaque.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    // Saving to the same path again replaces the earlier picture.
    ASSERT_TRUE(PngFile::Save(rgb, path, error)) << error;
    back = PngFile::Load(path, error);
    ASSERT_NE(back, nullptr) << error;
    // Reads the last pixel of the three, with alpha 0xff filled in.
    EXPECT_EQ(PixelOf(back, 2, 0), 0xff0a141eu);
    SDL_FreeSurface(back);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
}

TEST_F(PngFileTest, AScreenshotReadsBackAsTheDrawnFrame) {
    WriteBasicArt();
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - {name: A, position: [-3, 1], components: [SpriteRenderer: {sprite: solid/split}]}
  - {name: B, position: [2.3, -1.7], rotation: 30, components: [SpriteRenderer: {sprite: solid/blue}]}
  - {name: C, position: [0, 0], scale: [3, 0.5], components: [SpriteRenderer: {sprite: solid/white, color: '#80ff4080'}]}
)");
    Frames(1);
    const std::string path = (root_ / "shot.png").string();
    // The comparison below reads the frame this call drew, so nothing may draw between here and
    // the loop.
    ASSERT_TRUE(rs().SaveScreenshot(path));
    std::string error;
    SDL_Surface* shot = PngFile::Load(path, error);
    ASSERT_NE(shot, nullptr) << error;
    int differing = 0, coloured = 0;
    // Looks at every third pixel both ways, which is still a dense grid over the frame but far
    // fewer reads.
    for (int y = 0; y < shot->h; y += 3)
        for (int x = 0; x < shot->w; x += 3) {
            const engine::Color c = rs().ReadPixel(x, y);  // the frame the screenshot drew
            // ReadPixel gives floats from 0 to 1. Rounding matters, since a value a hair under 128
            // would be cut to 127 by a plain cast and count as a difference.
            const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
            // Alpha is set to 0xff because the saved picture must be opaque, whatever was blended
            // into it.
            const uint32_t drawn = 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
            differing += PixelOf(shot, x, y) != drawn;
            coloured += (drawn & 0xffffff) != 0;
        }
    EXPECT_EQ(differing, 0);
    // Two black pictures would also agree at each sampled pixel, so the comparison counts only if
    // something was drawn.
    EXPECT_GT(coloured, 1000);  // the sprites are in the picture
    SDL_FreeSurface(shot);
}

TEST_F(PngFileTest, AFailedWriteSaysSoAndLeavesNoFile) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    // The folder is never created, so opening the file has to fail.
    const std::filesystem::path nowhere = root_ / "no such folder" / "x.png";
    EXPECT_FALSE(PngFile::Save(s, nowhere.string(), error));
    // Save leaves the path out of its message, unlike Load, which starts with it.
    EXPECT_EQ(error, "cannot create the file");
    // A null surface is refused and must not leave an empty file behind.
    EXPECT_FALSE(PngFile::Save(nullptr, (root_ / "y.png").string(), error));
    EXPECT_FALSE(std::filesystem::exists(root_ / "y.png"));
    // The device exists on Linux; elsewhere this part is skipped.
    if (std::filesystem::exists("/dev/full")) {  // opens, then every write fails: a full disk
        EXPECT_FALSE(PngFile::Save(s, "/dev/full", error));
        EXPECT_EQ(error, "cannot write the file");
        // A failed save that tidied up by deleting its target would remove the device itself, so
        // it must still be there.
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
    // Save only reads the surface: the same one served several calls and is still the test's to
    // free.
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace gctest
