// Every act answers the player, with the real templates: pickups vanish with a sound, a checkpoint sounds
// once as it lights up, a death sounds once, the level's music comes back after the respawn, and menus
// click and tick.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/CheckPoint.h"
#include "game/effects/PickupFeedback.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

// Builds one small level from the real templates, places the hero on one object after another and
// counts the recorded sounds by clip name. The hero starts at x = 0, with the module at 5, the
// terminal at 10 and the spikes at 30, so the x given to MoveHeroTo chooses what answers. The menu
// test uses the same scene but works through the event system.
constexpr const char* kLevel = R"(
scene: Feedback
objects:
  - template: core/GameMaster
  - name: Floor
    position: [20, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [80, 1]}}]
  - template: player/Hero
    position: [0, 0.91]
  - template: level/AttackPickup
    name: Module
    position: [5, 1.2]
  - template: level/CheckPoint
    name: Terminal
    position: [10, 0.91]
  - template: enemies/HurtArea
    name: Spikes
    position: [30, 1.5]
    scale: [16, 3]
  - name: Music
    components: [{MusicPlayer: {music: music/level}}]
  - name: Menu
    components: [Canvas]
    children:
      - {name: A, components: [{UIRect: {anchoredPosition: [0, 40], sizeDelta: [100, 30]}}, Image, Button]}
      - {name: B, components: [{UIRect: {anchoredPosition: [0, -40], sizeDelta: [100, 30]}}, Image, Button]}
)";

class Feedback : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadSceneText(kLevel);
        Frames(2);
    }
    // This is a jump, not a walk: nothing between the two places is touched. The two frames give
    // the overlap time to be noticed, and 0.91 is the hero's starting height.
    void MoveHeroTo(float x) {
        Find("Hero")->transform.SetPosition(engine::Vec2{x, 0.91f});
        Frames(2);
    }
    // Counts over the whole record, not since the last call, so an unchanged number after a second
    // visit means no new sound.
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& s : sounds()) n += s.clip == clip;
        return n;
    }
};

TEST_F(Feedback, APickupSoundsOnceHidesAndGoes) {
    MoveHeroTo(5);
    EXPECT_EQ(Played("sfx/pickup"), 1);
    EXPECT_TRUE(Get<PickupFeedback>("Module")->taken());
    // The object itself still exists here, hidden, and is removed later; that is why it can still
    // be looked up.
    EXPECT_FALSE(Get<engine::SpriteRenderer>("Module")->enabled()) << "gone from sight at once";
    // Leaving and coming back while the hidden module still exists must not trigger it a second
    // time.
    MoveHeroTo(0);
    MoveHeroTo(5);
    EXPECT_EQ(Played("sfx/pickup"), 1);
    Seconds(1.1f);
    EXPECT_EQ(Find("Module"), nullptr) << "removed once its sound is over";
}

TEST_F(Feedback, ACheckpointSoundsOnceAsItLightsUp) {
    MoveHeroTo(10);
    EXPECT_TRUE(Get<CheckPoint>("Terminal")->isActive);
    EXPECT_TRUE(Find("Terminal/Screen")->activeSelf());
    EXPECT_EQ(Played("sfx/teleport"), 1);
    MoveHeroTo(0);
    MoveHeroTo(10);
    EXPECT_EQ(Played("sfx/teleport"), 1) << "taken already: no second sound";
}

TEST_F(Feedback, ADeathSoundsOnceAndTheMusicComesBackAfterTheRespawn) {
    engine::MusicPlayer* music = engine::MusicPlayer::instance();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying(engine::MusicChannel::Music));
    MoveHeroTo(30);
    Seconds(3);
    EXPECT_EQ(Played("sfx/death"), 1);
    EXPECT_FALSE(music->isPlaying(engine::MusicChannel::Music));
    // By now 15 s have passed since the move. A death count that is still 1 also shows that the
    // respawned hero did not die again.
    Seconds(12);
    ASSERT_TRUE(Find("Hero")->activeSelf()) << "respawned";
    EXPECT_TRUE(music->isPlaying(engine::MusicChannel::Music));
    EXPECT_EQ(Played("sfx/death"), 1);
}

}  // namespace
}  // namespace gctest

namespace gctest {
namespace {

// An unnamed namespace opened again in the same source file is the same namespace, so the Feedback
// fixture and its level are visible here.
TEST_F(Feedback, MenuPressesClickAndMovesTickWithoutTouchingTheSeededRolls) {
    auto* events = engine::GetSystem<engine::EventSystem>();
    events->SetSelected(Find("Menu/A"));
    EXPECT_EQ(Played("sfx/ui_click"), 0) << "a first selection is no move";
    // The first draw after the seed is kept as the expected value, then the generator is wound
    // back. If the tick or the click drew from engine::Random, the final Value would be a later
    // number of the sequence and differ.
    engine::Random::Seed(7);
    const float expected = engine::Random::Value();
    engine::Random::Seed(7);
    events->SetSelected(Find("Menu/B"));
    // Moves and presses share one clip, so the count goes to 1 for the move and to 2 for the
    // press.
    EXPECT_EQ(Played("sfx/ui_click"), 1);
    Get<engine::Button>("Menu/B")->Press();
    EXPECT_EQ(Played("sfx/ui_click"), 2);
    EXPECT_EQ(engine::Random::Value(), expected);
}

}  // namespace
}  // namespace gctest
