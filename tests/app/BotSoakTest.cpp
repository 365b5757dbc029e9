// A bot that mashes keys and taps the screen at random through every scene of the build: no crash, no
// warning or error line, and the same bytes on a rerun with the same seed. CI runs a short soak (in the
// sanitizer build too); GATECRASH_SOAK_FRAMES and GATECRASH_SOAK_SEED make a longer one by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::vector<std::string> BuildScenes() {
    try {
        return engine::ProjectFiles::LoadBuild(engine::Assets::SourceFolder() + "/build.yaml", "build.yaml").scenes;
    } catch (const std::exception&) {
        return {"(build.yaml unreadable)"};
    }
}

// Every key the game binds, as a player might press them; Escape pauses and F1 shows the colliders.
const char* const kKeys[] = {"A", "D", "W", "S", "Space", "J", "L", "E", "Enter", "LeftShift", "Escape", "F1"};

// A random input script: keys held for a few frames, and fingers put down, dragged and lifted.
std::string BotScript(unsigned seed, int frames) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::pair<int, std::string>> lines;  // frame, line; sorted by frame at the end
    auto at = [&](int frame, const std::string& what) {
        lines.emplace_back(frame, std::to_string(frame) + " " + what);
    };
    for (int frame = 1; frame < frames; frame += 1 + pick(8)) {
        if (pick(4) == 0) {
            const int x = pick(1280), y = pick(720);
            const std::string id = std::to_string(pick(3));
            at(frame, "touch " + id + " down " + std::to_string(x) + " " + std::to_string(y));
            at(frame + 1, "touch " + id + " move " + std::to_string(x + pick(200) - 100) + " " +
                              std::to_string(y + pick(200) - 100));
            at(frame + 2 + pick(40), "touch " + id + " up " + std::to_string(x) + " " + std::to_string(y));
        } else {
            const std::string key = kKeys[pick(static_cast<int>(std::size(kKeys)))];
            at(frame, "key " + key + " down");
            at(frame + 1 + pick(30), "key " + key + " up");
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& l : lines) out += l.second + "\n";
    return out;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class BotSoak : public ::testing::TestWithParam<std::string> {};

// Frames a run played, from the last row of its trace.
int FramesPlayed(const std::string& trace) {
    const size_t end = trace.find_last_not_of('\n');
    if (end == std::string::npos) return 0;
    const size_t start = trace.rfind('\n', end);
    return std::atoi(trace.c_str() + (start == std::string::npos ? 0 : start + 1));
}

TEST_P(BotSoak, RandomInputNeitherBreaksNorWarnsAndReplaysTheSame) {
    const std::string scene = GetParam();
    const int budget = EnvInt("GATECRASH_SOAK_FRAMES", 900);
    const unsigned base = static_cast<unsigned>(EnvInt("GATECRASH_SOAK_SEED", 1)) * 7919u +
                          static_cast<unsigned>(std::hash<std::string>{}(scene)&0xffff);
    const auto dir = std::filesystem::temp_directory_path() / ("gc_soak_" + std::to_string(::getpid()) + "_" + scene);
    std::filesystem::create_directories(dir);

    // The bot may find a menu's QUIT: the run ends there, and the next one starts the scene again with new
    // input until the frames are spent.
    int played = 0;
    for (int part = 0; played < budget && part < 40 && !HasFailure(); ++part) {
        const unsigned seed = base + static_cast<unsigned>(part);
        const int frames = budget - played;
        std::ofstream(dir / "bot.txt") << BotScript(seed, frames);
        std::string logs[2], traces[2];
        for (int run = 0; run < 2; ++run) {
            const auto log = dir / ("run" + std::to_string(run) + ".log");
            const auto trace = dir / ("run" + std::to_string(run) + ".csv");
            std::string error;
            auto cl =
                app::CommandLine::Parse({"--headless", "--scene", scene, "--seed", std::to_string(seed % 1000 + 1),
                                         "--frames", std::to_string(frames), "--input", (dir / "bot.txt").string(),
                                         "--log", log.string(), "--trace", "Hero:" + trace.string()},
                                        error);
            ASSERT_TRUE(cl) << error;
            ASSERT_EQ(app::Run(*cl), 0) << scene << ": the run failed; its script is kept in " << dir;
            logs[run] = Slurp(log);
            traces[run] = Slurp(trace);
        }
        std::istringstream lines(logs[0]);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.find(" WARNING ") == std::string::npos && line.find(" ERROR ") == std::string::npos)
                << scene << ": " << line;
        EXPECT_EQ(logs[0], logs[1]) << scene << ": the rerun logged differently";
        EXPECT_EQ(traces[0], traces[1]) << scene << ": the rerun moved differently";
        played += std::max(1, FramesPlayed(traces[0]));
    }
    if (!HasFailure() && !std::getenv("GATECRASH_SOAK_KEEP")) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Build, BotSoak, ::testing::ValuesIn(BuildScenes()), [](const auto& info) {
    std::string n = info.param;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
