// A scene built ahead of its load (during a fade) loads exactly as one built in the load's frame: same
// objects, its log lines at the load, a broken file refused at the load, a build of another scene dropped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/data/Scenes.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace engine;

// Writes a handful of scene files to a temporary folder, starts in one of them and then prepares,
// loads or switches to the others. Prepare starts a build beside the running scene, WaitForBuild
// gives it real time to finish, and the swap shows up only once Load has been called and a frame
// has run. The tests look at the scene's objects, the log and the failure event on both sides of
// that frame.
class PreparedScene : public gctest::EngineFixture {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("gc_prepared_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Write("Start.yaml", "objects:\n  - name: Old\n");
        Write("Next.yaml",
              "objects:\n  - name: Fresh\n    components: [{Probe: {label: fresh}}]\n"
              "  - name: Fresh2\n");
        Write("Other.yaml", "objects:\n  - name: Elsewhere\n");
        Write("Broken.yaml", "objects:\n  - name: Half\n    components: [{AudioSource: {clip: sfx/no_such_sound}}]\n");
        // A fatal failure here makes gtest skip the test body, so the tests can count on Old being
        // loaded.
        ASSERT_TRUE(Scenes::Load(Path("Start.yaml")));
        Frames(1);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::string Path(const std::string& rel) const { return (dir / rel).string(); }
    // The frames of a fade: real time passes while the builder works.
    void WaitForBuild() {
        // Up to 500 sleeps of 2 ms, so a build that hangs fails the test after about a second or a
        // little more instead of blocking it.
        for (int i = 0; i < 500 && Scenes::IsPreparing(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_FALSE(Scenes::IsPreparing());
    }
};

TEST_F(PreparedScene, LoadsTheBuiltObjects) {
    Scenes::Prepare(Path("Next.yaml"));
    // True straight after Prepare, whether or not the build has finished; IsPreparing is the one
    // that tells when it is done.
    EXPECT_TRUE(Scenes::IsPrepared(Path("Next.yaml")));
    WaitForBuild();
    Frames(3);
    // A finished build changes nothing by itself, however many frames pass before the load.
    ASSERT_TRUE(Find("Old"));

    ASSERT_TRUE(Scenes::Load(Path("Next.yaml")));
    Frames(1);
    EXPECT_FALSE(Scenes::IsPrepared(Path("Next.yaml"))) << "a prepared build is taken once";
    EXPECT_EQ(Find("Old"), nullptr);
    ASSERT_NE(Get<gctest::Probe>("Fresh"), nullptr);
    EXPECT_EQ(Get<gctest::Probe>("Fresh")->label, "fresh");
    EXPECT_NE(Find("Fresh2"), nullptr);
}

TEST_F(PreparedScene, ABrokenPreparedSceneIsRefusedAtItsLoadWithItsLinesLoggedThen) {
    int failures = 0;
    auto id = rt().sceneLoadFailed.Subscribe([&](const Runtime::SceneInfo&, const std::string&) { ++failures; });
    Scenes::Prepare(Path("Broken.yaml"));
    WaitForBuild();
    Frames(2);
    EXPECT_FALSE(Logged("no_such_sound")) << "nothing is reported before the load";
    Scenes::Load(Path("Broken.yaml"));
    // Load only asks for the scene; the next frame carries it out, so both log lines must bear
    // that frame's number.
    const int loadFrame = Time::frameCount() + 1;
    Frames(1);
    EXPECT_EQ(failures, 1);
    int warnedAt = -1, refusedAt = -1;
    for (const LogEntry& e : logs()) {
        // The warning and the error both name the missing sound, so the level tells them apart.
        if (e.message.find("no_such_sound") == std::string::npos) continue;
        if (e.level == LogLevel::Warning) warnedAt = e.frame;
        if (e.level == LogLevel::Error) refusedAt = e.frame;
    }
    EXPECT_EQ(warnedAt, loadFrame) << "the builder's warning, held for the load";
    EXPECT_EQ(refusedAt, loadFrame);
    EXPECT_NE(Find("Old"), nullptr) << "the current scene stays";
    // The handler holds a reference to the local failures counter and must not outlive this test.
    rt().sceneLoadFailed.Unsubscribe(id);
}

TEST_F(PreparedScene, ALoadOfAnotherSceneBuildsThatOne) {
    Scenes::Prepare(Path("Next.yaml"));
    // There is no wait first, so the build of Next may still be running when the other scene is
    // asked for.
    Scenes::Load(Path("Other.yaml"));
    Frames(1);
    EXPECT_NE(Find("Elsewhere"), nullptr);
    EXPECT_EQ(Find("Fresh"), nullptr);
    EXPECT_FALSE(Scenes::IsPrepared(Path("Next.yaml")));
}
