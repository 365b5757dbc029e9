// The whole game as the program plays it: every scene of the build in order, from build index 0 to the end
// scene and back to index 0, driven by one input script (headless, seed 1, as a player would press keys).
// The script ends the run itself with its last line; the frame cap only stops a run that went astray.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"
#include "support/TestFolder.h"

namespace {

TEST(WholeGame, PlaysFromTheTitleToTheEndAndBackWithoutAWarning) {
    auto log = std::filesystem::temp_directory_path() / ("gc_whole_" + std::to_string(::getpid()) + ".log");
    std::string error;
    auto cl =
        app::CommandLine::Parse({"--headless", "--seed", "1", "--frames", "200000", "--input",
                                 test::TestFolder() + "/scenes/whole_game_playthrough.txt", "--log", log.string()},
                                error);
    ASSERT_TRUE(cl) << error;
    ASSERT_EQ(app::Run(*cl), 0);

    std::vector<std::string> loaded, loud;
    bool quit = false;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (auto p = line.find("INFO Scene loaded: "); p != std::string::npos) loaded.push_back(line.substr(p + 19));
        if (line.find("INFO Input script: quit at frame") != std::string::npos) quit = true;
        if (line.find(" WARNING ") != std::string::npos || line.find(" ERROR ") != std::string::npos)
            loud.push_back(line);
    }
    std::filesystem::remove(log);
    engine::BuildSettings build =
        engine::ProjectFiles::LoadBuild(engine::Assets::SourceFolder() + "/build.yaml", "build.yaml");
    ASSERT_FALSE(build.scenes.empty());
    std::vector<std::string> expected = build.scenes;
    expected.push_back(build.scenes.front());
    EXPECT_EQ(loaded, expected);
    EXPECT_TRUE(quit) << "the play-through did not reach its last line";
    EXPECT_TRUE(loud.empty()) << loud.size() << " warnings or errors, first: " << (loud.empty() ? "" : loud.front());
}

}  // namespace
