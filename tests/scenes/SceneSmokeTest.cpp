// Every scene of the build and every test scene loads and runs five seconds headless with nothing logged
// above info; a level (a scene with a hero) also carries the game master, the touch layer and music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/MusicPlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/Scenes.h"
#include "game/core/GameMaster.h"
#include "game/ui/TouchUIController.h"
#include "support/EngineFixture.h"

namespace {

struct SceneCase {
    std::string name;
    bool inBuild = true;
};

// Read straight from build.yaml, so a scene added to the build is smoke-tested without touching this file.
std::vector<SceneCase> AllScenes() {
    std::vector<SceneCase> out;
    try {
        engine::BuildSettings b =
            engine::ProjectFiles::LoadBuild(engine::Assets::SourceFolder() + "/build.yaml", "build.yaml");
        for (auto& s : b.scenes) out.push_back({s, true});
        for (auto& s : b.testScenes) out.push_back({s, false});
    } catch (const std::exception&) {
        out.push_back({"unreadable_build_yaml", true});  // fails below with the loader's message
    }
    return out;
}

class SceneSmoke : public gctest::EngineFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneSmoke, LoadsAndRunsFiveSecondsWithoutWarnings) {
    const SceneCase& c = GetParam();
    ASSERT_NO_THROW(LoadScene(c.name));
    EXPECT_EQ(rt().activeScene().name, c.name);
    EXPECT_EQ(rt().activeScene().buildIndex, c.inBuild ? engine::Scenes::Build().IndexOf(c.name) : -1);
    Seconds(5);
    std::vector<std::string> loud;
    for (auto& e : logs())
        if (e.level == engine::LogLevel::Warning || e.level == engine::LogLevel::Error) loud.push_back(e.message);
    EXPECT_TRUE(loud.empty()) << c.name << " logged " << loud.size()
                              << ", first: " << (loud.empty() ? "" : loud.front());

    engine::SceneObject* hero = rt().FindWithTag("Player");
    if (!c.inBuild || !hero) return;
    EXPECT_NE(GameMaster::instance(), nullptr) << c.name;
    EXPECT_NE(TouchUIController::instance(), nullptr) << c.name;
    EXPECT_NE(engine::MusicPlayer::instance(), nullptr) << c.name;
    auto* cam = rt().FindObjectOfType<engine::VirtualCamera>();
    ASSERT_NE(cam, nullptr) << c.name;
    EXPECT_EQ(cam->follow.get(), hero) << c.name << ": the camera follows the hero";
}

INSTANTIATE_TEST_SUITE_P(Build, SceneSmoke, ::testing::ValuesIn(AllScenes()),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

TEST(BuildOrder, TheSplashComesFirstLevelOneIsFollowedByItsEndRoomAndThePlaygroundIsATestScene) {
    engine::BuildSettings b =
        engine::ProjectFiles::LoadBuild(engine::Assets::SourceFolder() + "/build.yaml", "build.yaml");
    int level = b.IndexOf("Level1");
    ASSERT_GE(level, 0);
    EXPECT_EQ(b.IndexOf("Level1End"), level + 1);  // the finish point loads the next index
    EXPECT_EQ(b.IndexOf("Splash"), 0);             // the end scene returns to index 0
    EXPECT_EQ(b.IndexOf("TitleScene"), 1);
    EXPECT_EQ(b.IndexOf("End"), static_cast<int>(b.scenes.size()) - 1);
    EXPECT_EQ(b.IndexOf("Playground"), -1);
    EXPECT_NE(std::find(b.testScenes.begin(), b.testScenes.end(), "Playground"), b.testScenes.end());
}

}  // namespace
