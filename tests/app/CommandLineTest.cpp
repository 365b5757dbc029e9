// The gatecrash command line and headless runs end to end: options, refusals with exit 2, determinism.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

using app::CommandLine;

namespace {
// Lets a test leave out the error text. When err is given it is overwritten on success too, with
// whatever Parse left in it.
std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::string e;
    auto c = CommandLine::Parse(args, e);
    if (err) *err = e;
    return c;
}
// A file that cannot be opened reads as an empty string, not as a failure.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
    auto c = Parse({"--headless", "--scene",  "Level1",          "--seed",       "42",       "--frames",
                    "120",        "--input",  "in.txt",          "--dump-state", "5:a.json", "--dump-state",
                    "60:b.json",  "--trace",  "Hero,Boss:t.csv", "--screenshot", "60:s.png", "--log",
                    "l.txt",      "--window", "800x450",         "--touch"});
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->headless);
    EXPECT_TRUE(c->touch);
    EXPECT_EQ(c->scene, "Level1");
    EXPECT_EQ(c->seed, 42u);
    EXPECT_EQ(c->frames, 120);
    // --dump-state may be repeated, and the requests keep the order they were given in.
    ASSERT_EQ(c->dumps.size(), 2u);
    EXPECT_EQ(c->dumps[1].frame, 60);
    EXPECT_EQ(c->dumps[1].file, "b.json");
    // The part before the colon is split at commas into object names; the part after it is the
    // file.
    EXPECT_EQ(c->traceObjects, (std::vector<std::string>{"Hero", "Boss"}));
    EXPECT_EQ(c->traceFile, "t.csv");
    EXPECT_EQ(c->windowWidth, 800);
    EXPECT_EQ(c->windowHeight, 450);
}

// Each row breaks one rule: an unknown option, a missing value, a number that is not whole or is
// negative, a frame without a file or a file without a frame, an empty object name. "10x10" has
// the right form and is still refused as a window size.
TEST(CommandLine, RefusesMalformedOptions) {
    for (auto args : std::vector<std::vector<std::string>>{{"--fly"},
                                                           {"--frames"},
                                                           {"--frames", "ten"},
                                                           {"--frames", "-1"},
                                                           {"--seed", "1.5"},
                                                           {"--dump-state", "five.json"},
                                                           {"--dump-state", "5:"},
                                                           {"--trace", "Hero"},
                                                           {"--trace", "Hero,:t.csv"},
                                                           {"--window", "800"},
                                                           {"--window", "10x10"},
                                                           {"--screenshot", ":a.png"}}) {
        std::string err;
        EXPECT_FALSE(Parse(args, &err)) << args[0];
        // A refusal must also say why, since the caller has nothing else to show.
        EXPECT_FALSE(err.empty());
    }
}

// Gives each test a scratch folder holding a tiny scene, a parent with one child, and runs the
// game on it in this process. The folder is removed after each test, so no output carries over to
// the next.
class HeadlessRun : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gc_run_" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test loads it.
        std::ofstream(dir / "scene.yaml") << R"(
scene: Tiny
objects:
  - name: Mover
    position: [1, 2]
    children: [{name: Child, position: [0, 1]}]
)";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the run's exit status, or -1 when the arguments do not parse, which matches none of
    // the statuses the tests expect.
    int RunWith(const std::vector<std::string>& args) {
        std::string err;
        auto c = CommandLine::Parse(args, err);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns an int.
        EXPECT_TRUE(c) << err;
        return c ? app::Run(*c) : -1;
    }
    std::string P(const char* name) { return (dir / name).string(); }
};

// Runs the same scene twice with the same seed, changing nothing but the output names, then
// compares the dumps and the trace byte for byte. The later checks look at the content itself, so
// that two equally empty files would not pass.
TEST_F(HeadlessRun, TwoRunsWriteTheSameBytes) {
    for (const char* tag : {"1", "2"}) {
        std::string t = tag;
        EXPECT_EQ(RunWith({"--headless", "--scene", P("scene.yaml"), "--seed", "7", "--frames", "10", "--dump-state",
                           "3:" + P(("a" + t + ".json").c_str()), "--dump-state",
                           "10:" + P(("b" + t + ".json").c_str()), "--trace",
                           "Mover,Child:" + P(("t" + t + ".csv").c_str()), "--log", P(("l" + t + ".txt").c_str())}),
                  0);
    }
    EXPECT_EQ(Slurp(dir / "a1.json"), Slurp(dir / "a2.json"));
    EXPECT_EQ(Slurp(dir / "b1.json"), Slurp(dir / "b2.json"));
    EXPECT_EQ(Slurp(dir / "t1.csv"), Slurp(dir / "t2.csv"));
    std::string trace = Slurp(dir / "t1.csv");
    // Each traced object adds an x and a y column, in the order named on the command line.
    EXPECT_EQ(trace.substr(0, trace.find('\n')), "frame,time,Mover.x,Mover.y,Child.x,Child.y");
    // Ten frames of 1/60 s make 0.166667. Mover stays at (1, 2), and Child, at (0, 1) under it, is
    // traced in world space at (1, 3).
    EXPECT_NE(trace.find("10,0.166667,1.000000,2.000000,1.000000,3.000000"), std::string::npos) << trace;
    EXPECT_NE(Slurp(dir / "b1.json").find("\"path\":\"Mover/Child\""), std::string::npos);
}

TEST_F(HeadlessRun, RefusedInputEndsWithStatusTwo) {
    // The scene names a component that is not registered.
    std::ofstream(dir / "bad.yaml") << "objects:\n  - components: [Nope]\n";
    // The first line is well formed; the second has a word where the frame number belongs.
    std::ofstream(dir / "bad.txt") << "10 Jump 1\nten Jump 0\n";
    EXPECT_EQ(RunWith({"--headless", "--scene", P("bad.yaml"), "--frames", "1"}), 2);
    EXPECT_EQ(RunWith({"--headless", "--scene", P("scene.yaml"), "--input", P("bad.txt"), "--frames", "1"}), 2);
    EXPECT_EQ(RunWith({"--headless", "--scene", "NoSuchScene", "--frames", "1"}), 2);
    EXPECT_EQ(RunWith({"--headless", "--scene", "99", "--frames", "1"}), 2);
}

TEST_F(HeadlessRun, ABuildIndexPastAnyNumberIsRefused) {
    // One past the largest 32-bit signed int; the next value is too big even for 64 bits. Both
    // must end as a refusal and not wrap round to a valid index or throw.
    EXPECT_EQ(RunWith({"--headless", "--scene", "2147483648", "--frames", "1"}), 2);
    EXPECT_EQ(RunWith({"--headless", "--scene", "99999999999999999999", "--frames", "1"}), 2);
}

// A run that was asked for a file and did not write it in full fails, and says which file.
TEST_F(HeadlessRun, AnOutputNotWrittenFailsTheRun) {
    const std::string missing = P("no/such/dir");
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        int status;
    };
    // The status depends on the output: a log or trace in a missing folder gives 2, while a dump
    // that cannot be written or whose frame never comes gives 1. /dev/full opens normally and then
    // fails each write for lack of space, so those rows test that write errors are noticed, not
    // just failed opens. The last row shows that the same setup passes when the outputs can be
    // written.
    for (const Case& c :
         std::vector<Case>{{"log in a missing folder", {"--log", missing + "/l.txt"}, 2},
                           {"trace in a missing folder", {"--trace", "Mover:" + missing + "/t.csv"}, 2},
                           {"dump in a missing folder", {"--dump-state", "3:" + missing + "/a.json"}, 1},
                           {"dump after the last frame", {"--dump-state", "50:" + P("late.json")}, 1},
                           {"log on a full disk", {"--log", "/dev/full"}, 1},
                           {"trace on a full disk", {"--trace", "Mover:/dev/full"}, 1},
                           {"every output written", {"--dump-state", "5:" + P("ok.json"), "--log", P("ok.txt")}, 0}}) {
        // Ten frames put the dump at frame 5 within the run and the one at 50 beyond it.
        std::vector<std::string> args{"--headless", "--scene", P("scene.yaml"), "--frames", "10"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(RunWith(args), c.status) << c.what;
    }
    // The dump that was never due must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "late.json"));
}
