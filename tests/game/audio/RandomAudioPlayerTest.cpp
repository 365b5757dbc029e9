// The sound-effect player: random and indexed clips, pitch variation, surfaces, and its failure paths.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/RandomAudioPlayer.h"
#include "support/EngineFixture.h"
#include "tests/engine/audio/TestWav.h"

namespace {

// Four players in one scene cover the setups: pitch variation with surface overrides, a plain
// list, an empty list and a missing AudioSource.
class RandomAudioPlayerTest : public gctest::EngineFixture {
protected:
    void SetUp() override {
        // The clips are made before the base SetUp and before the scene that names them is loaded.
        for (const char* n : {"sfx/a", "sfx/b", "sfx/c", "sfx/d", "sfx/stone", "sfx/metal"}) root.Clip(n, 4410);
        EngineFixture::SetUp();
        LoadSceneText(R"(
scene: Sfx
objects:
  - name: Four
    components:
      - AudioSource: {}
      - RandomAudioPlayer:
          clips: [sfx/a, sfx/b, sfx/c, sfx/d]
          randomizePitch: true
          overrides:
            - {tile: tiles/ground, clips: [sfx/metal]}
            - {tile: tiles/ground, clips: [sfx/stone]}
            - {clips: [sfx/metal]}
  - name: Three
    components:
      - AudioSource: {pitch: 0.7}
      - RandomAudioPlayer: {clips: [sfx/a, sfx/b, sfx/c]}
  - name: Empty
    components:
      - AudioSource: {}
      - RandomAudioPlayer: {}
  - name: Mute
    components:
      - RandomAudioPlayer: {clips: [sfx/a]}
)");
        // These point into the loaded scene, so they hold only as long as that scene stays loaded.
        four = Get<RandomAudioPlayer>("Four");
        three = Get<RandomAudioPlayer>("Three");
    }
    // The clip names in the order played; a refused call leaves no entry.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (auto& s : sounds()) out.push_back(s.clip);
        return out;
    }
    gctest::SoundRoot root;
    RandomAudioPlayer* four = nullptr;
    RandomAudioPlayer* three = nullptr;
};

TEST_F(RandomAudioPlayerTest, IndexedSoundsPlayTheirClipOrReportTheIndex) {
    four->PlayIndexedSound(3);
    // Three has clips 0 to 2, so 3 is one past the end and -1 is below the start. Both are
    // reported and play nothing, which leaves two sounds from four calls.
    three->PlayIndexedSound(3);
    three->PlayIndexedSound(-1);
    three->PlayIndexedSound(0);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"sfx/d", "sfx/a"}));
    int errors = 0;
    for (auto& m : Errors()) errors += m == "Index out of range";
    EXPECT_EQ(errors, 2);
}

TEST_F(RandomAudioPlayerTest, RandomSoundsComeFromTheListWithPitchInRange) {
    std::set<std::string> played;
    std::set<float> pitches;
    // With even odds, the chance that 200 draws miss one of four clips is vanishingly small, so
    // the check for all four does not need a fixed seed.
    for (int i = 0; i < 200; ++i) four->PlayRandomSound();
    for (auto& s : sounds()) {
        played.insert(s.clip);
        pitches.insert(s.pitch);
        EXPECT_GE(s.pitch, 0.8f);
        EXPECT_LE(s.pitch, 1.2f);
        EXPECT_EQ(s.source, "Four");
    }
    EXPECT_EQ(played, (std::set<std::string>{"sfx/a", "sfx/b", "sfx/c", "sfx/d"}));
    // More than 50 different pitches show a spread over the range, not a choice between a few
    // steps.
    EXPECT_GT(pitches.size(), 50u);
    auto* audio = engine::GetSystem<engine::AudioSystem>();
    // Ends the voices left from the 200 plays, so the count below starts from zero.
    four->Stop();
    EXPECT_EQ(audio->activeVoices(), 0);
    // Quick plays overlap on the one source instead of restarting it.
    four->PlayRandomSound();
    four->PlayRandomSound();
    EXPECT_EQ(audio->activeVoices(), 2);

    // Without randomizePitch the source's pitch is left as it was.
    three->PlayRandomSound();
    // 0.7 lies outside the random range of 0.8 to 1.2, so a pitch drawn by mistake could not pass
    // for it.
    EXPECT_FLOAT_EQ(sounds().back().pitch, 0.7f);
}

TEST_F(RandomAudioPlayerTest, SurfacesPickTheirOverrideAndOthersTheDefaultList) {
    four->PlayRandomSound("tiles/ground");  // the later entry for the tile wins
    four->PlayIndexedSound(0, "tiles/ground");
    // An index past the override's end is an error. It does not fall back to the default list,
    // where index 1 would be sfx/b.
    four->PlayIndexedSound(1, "tiles/ground");  // the override has one clip
    four->PlayIndexedSound(2, "tiles/ice");     // no override: the default list
    EXPECT_EQ(Clips(), (std::vector<std::string>{"sfx/stone", "sfx/stone", "sfx/c"}));
    EXPECT_TRUE(Logged("Index out of range", engine::LogLevel::Error));
}

TEST_F(RandomAudioPlayerTest, NothingToPlayOrNoSourceIsHandled) {
    // An empty list is a valid setup and stays silent, without an error. A missing AudioSource,
    // below, is reported with the object's name.
    Get<RandomAudioPlayer>("Empty")->PlayRandomSound();
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(Errors().empty());
    Get<RandomAudioPlayer>("Mute")->PlayRandomSound();
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(Logged("RandomAudioPlayer on Mute has no AudioSource", engine::LogLevel::Error));
}

TEST_F(RandomAudioPlayerTest, DataCallsTheOperationsByName) {
    // Scene data reaches the methods by their text names, with or without an argument, so renaming
    // one in the class breaks this call.
    EXPECT_TRUE(engine::Reflection::Call(three, "PlayIndexedSound", 2));
    EXPECT_TRUE(engine::Reflection::Call(three, "PlayRandomSound"));
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_EQ(sounds()[0].clip, "sfx/c");
}

}  // namespace
