// The generator over folders: determinism, incremental writes, stale outputs, error collection, and the
// game's own art, sounds and music.
#include "Generator.h"
#include "Png.h"
#include "Wav.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Gives each test its own root with empty src/art, src/sfx and src/music folders. Tests write
// sources there, run the generator into a folder beside src, then look at the report and the
// files. Several output folders can share the same sources.
class GeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and other tests out of this folder.
        root_ = fs::temp_directory_path() / ("assetgen_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; a stale output would
        // upset the counts of written files.
        fs::remove_all(root_);
        for (const char* d : {"art", "sfx", "music"}) fs::create_directories(root_ / "src" / d);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        // Binary mode keeps line ends as given on every platform. The target folder must exist
        // already, as the stream makes none.
        std::ofstream(root_ / "src" / relative, std::ios::binary) << text;
    }
    // `out` names a folder under the root: "a" sends the sheets to a/art, the sounds to a/sfx and
    // the music to a/music.
    GeneratorOptions Options(const std::string& out) const {
        GeneratorOptions o;
        o.art = {(root_ / "src/art").string(), (root_ / out / "art").string()};
        o.sfx = {(root_ / "src/sfx").string(), (root_ / out / "sfx").string()};
        o.music = {(root_ / "src/music").string(), (root_ / out / "music").string()};
        return o;
    }
    // Maps each file's path relative to `dir` to its whole bytes. With relative keys, two output
    // trees compare equal by == when they hold the same files with the same contents, wherever
    // they stand.
    static std::map<std::string, std::string> Contents(const fs::path& dir) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                files[fs::relative(e.path(), dir).string()] =
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return files;
    }
    // One valid source of each kind. Together they yield four files: dot.png and dot.yaml from the
    // sheet, hiss.wav from the sound and loop.wav from the track.
    void WriteSmallSet() {
        Write("art/dot.txt", "palette\n  C #00d5ed\nframe dot\n  C\n");
        Write("sfx/hiss.yaml", "wave: noise\npitch: 3000\nenvelope: {sustain: 0.05}\n");
        Write("music/loop.yaml",
              "instruments:\n  n: {wave: noise}\nvoices:\n  - {instrument: n, notes: 'c6 r c6 r'}\n");
    }

    fs::path root_;
};

TEST_F(GeneratorTest, SameSourcesGiveSameBytesAndUnchangedFilesAreNotRewritten) {
    WriteSmallSet();
    const GeneratorReport first = Generator::Run(Options("a"));
    // The streamed text is evaluated only on failure, when the list has a first element to show.
    ASSERT_TRUE(first.errors.empty()) << first.errors[0];
    EXPECT_EQ(first.sheets, 1);
    EXPECT_EQ(first.sounds, 1);
    EXPECT_EQ(first.tracks, 1);
    EXPECT_EQ(first.written, 4);
    Generator::Run(Options("b"));
    const auto a = Contents(root_ / "a"), b = Contents(root_ / "b");
    // Without the size check, two empty trees would also count as equal.
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
    // The outputs in "a" already hold these bytes, so a third run has nothing to write.
    EXPECT_EQ(Generator::Run(Options("a")).written, 0);
}

TEST_F(GeneratorTest, OutputsOfRemovedSourcesAreRemoved) {
    WriteSmallSet();
    Generator::Run(Options("out"));
    ASSERT_TRUE(fs::exists(root_ / "out/sfx/hiss.wav"));
    fs::remove(root_ / "src/sfx/hiss.yaml");
    fs::remove(root_ / "src/art/dot.txt");
    // The second run goes into the same folder, where the outputs of the first still lie. A sheet
    // owns two files and both must go, while the track, whose source remains, keeps its own.
    Generator::Run(Options("out"));
    EXPECT_FALSE(fs::exists(root_ / "out/sfx/hiss.wav"));
    EXPECT_FALSE(fs::exists(root_ / "out/art/dot.png"));
    EXPECT_FALSE(fs::exists(root_ / "out/art/dot.yaml"));
    EXPECT_TRUE(fs::exists(root_ / "out/music/loop.wav"));
}

TEST_F(GeneratorTest, EveryRefusedSourceIsReportedAndTheRestStillBuild) {
    WriteSmallSet();
    // The fourth line is two spaces, then C in column 3 and Z in column 4, which gives the 4:4
    // expected in the message.
    Write("art/bad.txt", "palette\n  C #00d5ed\nframe a\n  CZ\n");
    Write("sfx/bad.yaml", "wave: kazoo\n");
    const GeneratorReport report = Generator::Run(Options("out"));
    // Exactly two errors, with the art one first: the checks below rely on art being reported
    // before sounds.
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_NE(report.errors[0].find("art/bad.txt:4:4: 'Z' is not in the palette"), std::string::npos)
        << report.errors[0];
    EXPECT_NE(report.errors[1].find("sfx/bad.yaml:1: 'wave' is 'kazoo'"), std::string::npos) << report.errors[1];
    EXPECT_TRUE(fs::exists(root_ / "out/art/dot.png"));
    EXPECT_TRUE(fs::exists(root_ / "out/sfx/hiss.wav"));
}

TEST_F(GeneratorTest, AFolderInPlaceOfASourceIsAnErrorAndKeepsTheOldOutput) {
    WriteSmallSet();
    Generator::Run(Options("out"));
    fs::remove(root_ / "src/sfx/hiss.yaml");
    // The path still exists but cannot be read as a source. It must count as a failed source and
    // not as a removed one, or the good hiss.wav from the first run would be deleted.
    fs::create_directories(root_ / "src/sfx/hiss.yaml");
    const GeneratorReport report = Generator::Run(Options("out"));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("hiss.yaml: not a file"), std::string::npos) << report.errors[0];
    EXPECT_TRUE(fs::exists(root_ / "out/sfx/hiss.wav"));
}

// Small sources that would take gigabytes or many minutes are refused at once.
TEST_F(GeneratorTest, SourcesTooCostlyToBuildAreRefusedQuickly) {
    std::string sheet = "palette\n  C #00d5ed\nframe big\n";
    // One frame of 256 x 256 is 65,536 pixels; with its 300 copies that makes 301 frames and
    // 19,726,336 pixels, from a text of well under 100 KB.
    for (int y = 0; y < 256; ++y) sheet += "  " + std::string(256, 'C') + "\n";
    for (int i = 0; i < 300; ++i) sheet += "frame copy" + std::to_string(i) + " from big\n";
    Write("art/huge.txt", sheet);
    // 16 voices of 16 repeated notes make 256 long notes from less than a kilobyte of text.
    Write(
        "music/endless.yaml",
        "tempo: 30\nbars: 16\ninstruments:\n  n: {wave: sine, envelope: {release: 10}}\n"
        "voices:\n" +
            [] {
                std::string v;
                for (int i = 0; i < 16; ++i) v += "  - {instrument: n, notes: '[ c4 ]x16'}\n";
                return v;
            }());
    // A steady clock cannot jump when the system time is adjusted, so the measured span is real.
    const auto begin = std::chrono::steady_clock::now();
    const GeneratorReport report = Generator::Run(Options("out"));
    // Building them would take minutes; refusing takes well under a second in a release build and about 9 s
    // in the Debug build with the sanitizers, so the bound only tells a refusal from a build.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 30.0);
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_NE(report.errors[0].find("pixels together"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[1].find("seconds to render"), std::string::npos) << report.errors[1];
}

TEST_F(GeneratorTest, MissingSourceFolderIsAnError) {
    GeneratorOptions o = Options("out");
    // Only the sounds folder is redirected, so the single error also shows that art and music
    // still pass.
    o.sfx.sourceDir = (root_ / "nowhere").string();
    const GeneratorReport report = Generator::Run(o);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("no such folder"), std::string::npos);
}

// The game's own sources: all of them build, and the sheets, sounds and music the game names are there
// with the sizes and lengths it expects. They are generated once for the whole suite.
class GameAssetsTest : public testing::Test {
protected:
    // Fills the folder and report that all tests of this suite share. They must only read them,
    // since a changed file would carry over into whichever test runs next.
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("assetgen_game_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        GeneratorOptions o;
        const fs::path src = GATECRASH_SOURCE_ASSETS;
        o.art = {(src / "art").string(), (root_ / "art").string()};
        o.sfx = {(src / "sfx").string(), (root_ / "sfx").string()};
        o.music = {(src / "music").string(), (root_ / "music").string()};
        report_ = Generator::Run(o);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // Returns the sheet's frames by name. The scale is checked on each load because the sizes
    // expected below are in pixels and rest on 16 of them making one unit.
    static YAML::Node Frames(const std::string& sheet) {
        const YAML::Node doc = YAML::LoadFile((root_ / "art" / (sheet + ".yaml")).string());
        EXPECT_EQ(doc["pixelsPerUnit"].as<int>(), 16);
        return doc["frames"];
    }
    // Decodes a generated sheet; a decoding error fails the test but still returns the image.
    // Inside the body, Png before :: finds the decoder's scope and not this function, because that
    // lookup skips functions. Wav below relies on the same rule.
    static Image Png(const std::string& sheet) {
        std::ifstream in(root_ / "art" / (sheet + ".png"), std::ios::binary);
        // The extra parentheses around the first iterator matter: without them the line would
        // declare a function instead of a vector.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        Image image = Png::Decode(bytes, error);
        EXPECT_EQ(error, "") << sheet;
        return image;
    }
    static WavInfo Wav(const std::string& path) {
        std::ifstream in(root_ / path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WavInfo info;
        std::string error;
        EXPECT_TRUE(Wav::Decode(bytes, info, error)) << path << ": " << error;
        return info;
    }
    // A rect is x, y, width, height, so entries 2 and 3 are the size. The ASSERT leaves only this
    // helper when the frame is missing; the calling test goes on to its next frame.
    static void ExpectFrame(const YAML::Node& frames, const std::string& name, int w, int h) {
        const YAML::Node f = frames[name];
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f["rect"][2].as<int>(), w) << name;
        EXPECT_EQ(f["rect"][3].as<int>(), h) << name;
    }

    static inline fs::path root_;
    static inline GeneratorReport report_;
};

TEST_F(GameAssetsTest, EverySourceBuilds) {
    // Reports each refused source as its own failure, so one run shows them all. The counts below
    // are lower bounds, which leaves room to add assets.
    for (const auto& e : report_.errors) ADD_FAILURE() << e;
    EXPECT_GE(report_.sheets, 5);
    EXPECT_GE(report_.sounds, 14);
    EXPECT_GE(report_.tracks, 3);
    std::printf("generated %d sheets, %d sounds, %d tracks in %.2f s\n", report_.sheets, report_.sounds, report_.tracks,
                report_.seconds);
}

TEST_F(GameAssetsTest, SheetsHoldTheFramesTheGameNames) {
    const YAML::Node hero = Frames("hero");
    for (const char* f : {"idle_0", "idle_1", "run_0", "run_1", "run_2", "run_3", "run_4", "run_5", "jump", "fall"}) {
        ExpectFrame(hero, f, 16, 32);
        // The pivot is the centre of the 0.8 x 1.8 unit body standing on the frame's bottom row.
        EXPECT_DOUBLE_EQ(hero[f]["pivot"][0].as<double>(), 0.5) << f;
        // 1.8 units at 16 pixels each is 28.8, taken as 29 rows; half of that is 14.5 rows above
        // the bottom of a 32-row frame, or 0.453125.
        EXPECT_DOUBLE_EQ(hero[f]["pivot"][1].as<double>(), 14.5 / 32) << f;
    }
    const YAML::Node tiles = Frames("tiles");
    for (const char* f : {"ground", "ground_top", "wall", "platform"}) ExpectFrame(tiles, f, 16, 16);
    ExpectFrame(Frames("backdrop"), "board", 64, 64);
    const YAML::Node fx = Frames("fx");
    // Only presence is required here, so these frames may change size freely.
    for (const char* f : {"puff_0", "puff_1", "puff_2", "puff_3", "spark_0"}) ASSERT_TRUE(fx[f]) << f;
    const YAML::Node glyphs = Frames("glyphs");
    for (const char* f : {"zero", "one", "A", "D", "N", "O", "R", "T", "X"}) ASSERT_TRUE(glyphs[f]) << f;

    // Every rect lies inside its PNG.
    for (const char* sheet : {"hero", "tiles", "backdrop", "fx", "glyphs"}) {
        const Image png = Png(sheet);
        for (const auto& f : Frames(sheet)) {
            const YAML::Node r = f.second["rect"];
            // A frame at x 56 that is 16 wide ends at 72 and would fail in a sheet 64 wide.
            EXPECT_LE(r[0].as<int>() + r[2].as<int>(), png.width()) << sheet;
            EXPECT_LE(r[1].as<int>() + r[3].as<int>(), png.height()) << sheet;
        }
    }
}

TEST_F(GameAssetsTest, HeroFeetRestOnTheBottomRowAndTheBodyFitsTheCollider) {
    const Image png = Png("hero");
    const YAML::Node frames = Frames("hero");
    for (const char* name : {"idle_0", "idle_1", "run_0", "run_3"}) {
        const YAML::Node r = frames[name]["rect"];
        const int x0 = r[0].as<int>(), y0 = r[1].as<int>(), w = r[2].as<int>(), h = r[3].as<int>();
        // The bounds start inside out, so a fully transparent frame gives a height of h - h = 0
        // and fails the checks below.
        int top = h, left = w, right = -1;
        bool bottomRow = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (png.At(x0 + x, y0 + y).a > 0) {
                    top = std::min(top, y);
                    left = std::min(left, x), right = std::max(right, x);
                    bottomRow = bottomRow || y == h - 1;
                }
        EXPECT_TRUE(bottomRow) << name;
        // The figure reaches the bottom row, so h - top is its height: with h at 32, a topmost
        // pixel in row 4 gives 28.
        EXPECT_GE(h - top, 26) << name;  // about the 1.8-unit (29 px) collider, lower mid-stride
        EXPECT_LE(h - top, 30) << name;
        EXPECT_LE(right - left + 1, 16) << name;
    }
}

TEST_F(GameAssetsTest, BackdropTilesSeamlessly) {
    // Where the board repeats, each edge row and column must continue the opposite one: a trace that leaves
    // one side enters the other, so a lit pixel at an edge has its partner across the seam.
    const Image png = Png("backdrop");
    const YAML::Node r = Frames("backdrop")["board"]["rect"];
    const int x0 = r[0].as<int>(), y0 = r[1].as<int>(), n = r[2].as<int>();
    // Takes the pixel at (1, 1) as the board's background, and any other colour counts as lit. The
    // art must keep that pixel plain, or lit and unlit would swap meaning.
    const Rgba base = png.At(x0 + 1, y0 + 1);
    auto lit = [&](int x, int y) { return png.At(x0 + x, y0 + y) != base; };
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        // Each && adds 0 or 1: first for the left and right ends of row i, then for the top and
        // bottom ends of column i. One n serves both ways because the board is square.
        crossings += lit(n - 1, i) && lit(0, i);
        crossings += lit(i, n - 1) && lit(i, 0);
    }
    // A blank board would pass the edge checks below without testing anything, so at least one
    // trace must cross.
    EXPECT_GT(crossings, 0);
    // A trace that runs into an edge (two equal lit pixels ending there) must carry on across the seam.
    auto runsInto = [&](int x, int y, int dx, int dy) {
        // (dx, dy) points inward from the edge. At the right edge of a 64-wide board this compares
        // columns 63 and 62; two lit pixels of different colours do not count as a trace.
        return lit(x, y) && lit(x + dx, y + dy) && png.At(x0 + x, y0 + y) == png.At(x0 + x + dx, y0 + y + dy);
    };
    for (int i = 0; i < n; ++i) {
        // Reads as "if a trace runs into this edge, the opposite pixel is lit". Both directions
        // are checked, since a trace may reach the seam from either side.
        EXPECT_TRUE(!runsInto(n - 1, i, -1, 0) || lit(0, i)) << "row " << i << " stops at the right edge";
        EXPECT_TRUE(!runsInto(0, i, 1, 0) || lit(n - 1, i)) << "row " << i << " stops at the left edge";
        EXPECT_TRUE(!runsInto(i, n - 1, 0, -1) || lit(i, 0)) << "column " << i << " stops at the bottom edge";
        EXPECT_TRUE(!runsInto(i, 0, 0, 1) || lit(i, n - 1)) << "column " << i << " stops at the top edge";
    }
}

TEST_F(GameAssetsTest, SoundsAndMusicHaveTheirFormatsAndLengths) {
    for (const char* s : {"jump", "double_jump", "land", "footstep_0", "footstep_1", "footstep_2", "slash",
                          "charged_slash", "blocked", "wrong", "shield_hit", "hurt", "death", "ui_click"}) {
        const WavInfo w = Wav(std::string("sfx/") + s + ".wav");
        EXPECT_EQ(w.channels, 1) << s;
        EXPECT_EQ(w.sampleRate, 44100) << s;
        EXPECT_EQ(w.bitsPerSample, 16) << s;
        EXPECT_GT(w.frames, 441u) << s;    // longer than 10 ms
        EXPECT_LT(w.frames, 44100u) << s;  // shorter than a second
    }
    struct Track {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // The ranges are in seconds, found by dividing the frame count by the sample rate checked just
    // above them.
    for (const Track t : {Track{"level", 16, 30}, Track{"ambient", 10, 60}, Track{"title", 10, 60}}) {
        const WavInfo w = Wav(std::string("music/") + t.name + ".wav");
        EXPECT_EQ(w.channels, 2) << t.name;
        EXPECT_EQ(w.sampleRate, 44100) << t.name;
        EXPECT_GE(w.frames / 44100.0, t.minSeconds) << t.name;
        EXPECT_LE(w.frames / 44100.0, t.maxSeconds) << t.name;
        // Seamless: the step from the last frame back to the first is no bigger than steps inside the loop.
        int largest = 0;
        // Stereo samples are interleaved, so 2 * f is the first channel of frame f and 2 * f - 2
        // that of the frame before. At f = 1 this compares samples 2 and 0.
        for (size_t f = 1; f < w.frames; ++f)
            largest = std::max(largest, std::abs(w.samples[2 * f] - w.samples[2 * f - 2]));
        // If the largest step inside the loop is 900, a jump of 1,200 from the last frame to the
        // first would fail, as it would stand out at each repeat.
        EXPECT_LE(std::abs(w.samples[0] - w.samples[2 * (w.frames - 1)]), largest) << t.name;
    }
}

}  // namespace
}  // namespace assetgen
