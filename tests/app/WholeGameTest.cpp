// The whole game as the program plays it: from the title through Level1 and its end room to the end scene
// and back to the title, driven by one input script (headless, seed 1, as a player would press keys).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

namespace {

TEST(WholeGame, PlaysFromTheTitleToTheEndAndBackWithoutAWarning) {
    auto log = std::filesystem::temp_directory_path() / ("gc_whole_" + std::to_string(::getpid()) + ".log");
    std::string error;
    auto cl = app::CommandLine::Parse({"--headless", "--seed", "1", "--frames", "4600", "--input",
                                       GATECRASH_TEST_DIR "/scenes/whole_game_playthrough.txt", "--log", log.string()},
                                      error);
    ASSERT_TRUE(cl) << error;
    ASSERT_EQ(app::Run(*cl), 0);

    std::vector<std::string> loaded, loud;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (auto p = line.find("INFO Scene loaded: "); p != std::string::npos) loaded.push_back(line.substr(p + 19));
        if (line.find(" WARNING ") != std::string::npos || line.find(" ERROR ") != std::string::npos) loud.push_back(line);
    }
    std::filesystem::remove(log);
    EXPECT_EQ(loaded, (std::vector<std::string>{"TitleScene", "Level1", "Level1End", "End", "TitleScene"}));
    EXPECT_TRUE(loud.empty()) << loud.size() << " warnings or errors, first: " << (loud.empty() ? "" : loud.front());
}

}  // namespace
