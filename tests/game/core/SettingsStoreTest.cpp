// The settings file: what is saved comes back, a broken file gives the defaults with one warning and is
// replaced on the next save, and a save never leaves a half-written file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/GameSettings.h"
#include "game/core/SettingsStore.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public EngineFixture {
protected:
    // The folder name carries the process id and the test's name, so tests running side by side do
    // not share a file. It is emptied first in case an earlier run left something, and the file
    // itself is not created.
    void SetUp() override {
        EngineFixture::SetUp();
        dir = fs::temp_directory_path() / ("gatecrash_settings_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.yaml").string();
    }
    // The store is moved off the file before its folder is deleted, and the base fixture closes
    // down last, the reverse of SetUp.
    void TearDown() override {
        SettingsStore::Open("");
        fs::remove_all(dir);
        EngineFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // when the call returns.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Read() {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Warnings() { return static_cast<int>(Messages(engine::LogLevel::Warning).size()); }
    fs::path dir;
    std::string file;
};

TEST_F(SettingsStoreTest, WhatIsCommittedComesBackAfterARestart) {
    SettingsStore::Open(file);
    EXPECT_EQ(GameSettings::instance(), GameSettings{}) << "no file yet: the defaults";
    EXPECT_EQ(Warnings(), 0) << "a first run is not a fault";

    GameSettings& s = GameSettings::instance();
    s.musicVolume = 0.25f;
    s.fullscreen = true;
    s.touchSize = 1.3f;
    s.touchOpacity = 0.5f;
    s.screenShake = false;
    s.bindings["Jump/Keyboard"] = "<Keyboard>/P";
    s.furthestLevel = 3;
    // A copy is needed because s refers to the shared settings, which are reset below.
    GameSettings saved = s;
    GameSettings::Commit();

    // Wipes the values in memory, so the file is the one place they can come back from.
    GameSettings::instance() = GameSettings{};
    SettingsStore::Open(file);  // the next start
    EXPECT_EQ(GameSettings::instance(), saved);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SettingsStoreTest, ABrokenFileGivesTheDefaultsWithOneWarningAndIsReplacedOnSave) {
    struct Case {
        const char* name;
        std::string text;
    };
    for (const Case& c : {Case{"not yaml", "musicVolume: [0.5\n"}, Case{"a list", "- 1\n- 2\n"},
                          Case{"wrong type", "fullscreen: perhaps\n"}, Case{"bindings not a map", "bindings: 3\n"}}) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // Warnings add up over the cases, so each case checks for one more than before.
        int before = Warnings();
        GameSettings::instance().musicVolume = 0.1f;  // left over from before: must not survive
        SettingsStore::Open(file);
        EXPECT_EQ(GameSettings::instance(), GameSettings{});
        EXPECT_EQ(Warnings(), before + 1);
        GameSettings::instance().effectsVolume = 0.3f;
        GameSettings::Commit();
        // Loads into a separate object, so the value must come from the replaced file and not from
        // the shared settings.
        GameSettings reread;
        EXPECT_TRUE(SettingsStore::Load(file, reread));
        EXPECT_FLOAT_EQ(reread.effectsVolume, 0.3f);
    }
}

TEST_F(SettingsStoreTest, OutOfRangeValuesAreClampedAndUnknownKeysIgnored) {
    Write("musicVolume: 7\ntouchSize: 0.1\ntouchOpacity: .nan\nfurthestLevel: -4\nsomethingNew: 1\n");
    GameSettings s;
    ASSERT_TRUE(SettingsStore::Load(file, s));
    EXPECT_EQ(s.musicVolume, 1.f);
    EXPECT_EQ(s.touchSize, 0.6f);
    // NaN compares false with both limits, so plain clamping would let it through; it gets the
    // default instead of the nearest limit.
    EXPECT_EQ(s.touchOpacity, GameSettings{}.touchOpacity);
    EXPECT_EQ(s.furthestLevel, 0);
}

TEST_F(SettingsStoreTest, ASaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    GameSettings s;
    s.furthestLevel = 5;
    ASSERT_TRUE(SettingsStore::Save(file, s));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    // A save that cannot finish (its temporary name is taken by a folder) keeps the old file intact.
    fs::create_directories(file + ".tmp");
    // Read after the successful save, so a failed one must leave exactly these bytes.
    std::string before = Read();
    s.furthestLevel = 9;
    EXPECT_FALSE(SettingsStore::Save(file, s));
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(Warnings(), 1);
}

TEST(VolumeCurve, HalfWayIsAQuarterOfTheAmplitudeAndTheEndsAreSilenceAndFull) {
    EXPECT_EQ(GameSettings::VolumeToDecibels(0), -80.f);
    EXPECT_EQ(GameSettings::VolumeToDecibels(1), 0.f);
    EXPECT_NEAR(GameSettings::VolumeToDecibels(0.5f), -12.04f, 0.01f);
    // Zero needs its own case on the way back: -80 dB is an amplitude of 0.0001, whose square root
    // is 0.01, far outside this tolerance.
    for (float v : {0.f, 0.1f, 0.5f, 0.9f, 1.f})
        EXPECT_NEAR(GameSettings::DecibelsToVolume(GameSettings::VolumeToDecibels(v)), v, 1e-5f) << v;
}

}  // namespace
}  // namespace gctest
