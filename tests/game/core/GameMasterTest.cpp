// The game master's level flow with the real hero and game-master templates: the respawn timeline after a
// death, checkpoints, the death modes handed over by later game masters, finish points and fades.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Time.h"
#include "engine/data/Asset.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/Scenes.h"
#include "engine/physics/Body.h"
#include "game/core/CheckPoint.h"
#include "game/core/GameMaster.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"
#include "support/TempAssetRoot.h"

using namespace engine;

namespace {

std::string Level(const std::string& gameMasterSet = "", float heroX = 0) {
    return R"(
scene: Flow
objects:
  - template: core/GameMaster
    set: {)" +
           gameMasterSet + R"(}
  - name: Floor
    position: [20, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [80, 1]}}]
  - template: player/Hero
    position: [)" +
           std::to_string(heroX) + R"(, 0.91]
  - name: CP1
    position: [5, 1]
    layer: IsTrigger
    components:
      - BoxCollider: {size: [1, 3], isTrigger: true}
      - CheckPoint: {screenObject: {ref: CP1/Screen}, dialogHint: {ref: CP1/Hint}}
    children: [{name: Screen, active: false}, {name: Hint, active: false}]
  - name: CP2
    position: [10, 1]
    layer: IsTrigger
    components:
      - BoxCollider: {size: [1, 3], isTrigger: true}
      - CheckPoint: {screenObject: {ref: CP2/Screen}}
    children: [{name: Screen, active: false}]
  - template: enemies/HurtArea
    name: Spikes
    position: [30, 1.5]
    scale: [16, 3]  # wide and tall: the knock-back cannot carry the hero out of it
  - name: Finish
    position: [38, 1]
    layer: IsTrigger
    components: [{BoxCollider: {size: [1, 3], isTrigger: true}}, LevelFinishPoint]
)";
}

class LevelFlow : public gctest::EngineFixture {
protected:
    SceneObject* hero() { return Find("Hero"); }
    GameMaster* gm() { return GameMaster::instance(); }
    // This is a jump, not a walk, so triggers between the two places are skipped and just the one
    // at x is entered. The two frames give it time to register before the caller checks the
    // outcome.
    void MoveHeroTo(float x) {
        hero()->transform.SetPosition(Vec2{x, 0.91f});
        Frames(2);
    }
    /// Puts the hero on the spikes and runs until it dies; returns the game time of the killing blow.
    float Kill() {
        // Stays at -1 if the hero outlives the wait, which is why callers assert that the result
        // is above zero before measuring from it.
        float diedAt = -1;
        // The handler writes to a local variable by reference, so it has to be unsubscribed before
        // the return; a later death would otherwise write to a variable that is gone.
        int token = hero()->GetComponent<Player::PlayerHealth>()->OnDie.Subscribe([&] { diedAt = Time::time(); });
        hero()->transform.SetPosition(Vec2{30, 0.91f});
        for (int i = 0; i < 60 * 6 && diedAt < 0; ++i) Frames(1);
        hero()->GetComponent<Player::PlayerHealth>()->OnDie.Unsubscribe(token);
        return diedAt;
    }
    /// Runs frames until `done` or `seconds` pass; returns the game time it became true (or -1).
    float RunUntil(const std::function<bool()>& done, float seconds) {
        // The limit is counted in game time, so the time scale must be above zero for it to run
        // out. The condition is tested after each frame, which makes the result exact to about one
        // frame. On a timeout, callers that subtract their start time get a negative number that
        // fails their range check.
        float end = Time::time() + seconds;
        while (Time::time() < end) {
            Frames(1);
            if (done()) return Time::time();
        }
        return -1;
    }
};

TEST_F(LevelFlow, DeathRespawnsAtTheLastCheckpointOnTheTimeline) {
    LoadSceneText(Level());
    MoveHeroTo(5);
    // Two checkpoints are taken so that the respawn at 10 shows the later one winning.
    MoveHeroTo(10);
    ASSERT_TRUE(gm()->hasCheckPointPosition);
    EXPECT_FLOAT_EQ(gm()->lastCheckPointPosition.x, 10);
    Seconds(3);  // let the opening fade finish
    auto* health = hero()->GetComponent<Player::PlayerHealth>();
    float t0 = Kill();
    ASSERT_GT(t0, 0);
    Ref<SceneObject> h = hero();
    // Each wait starts where the previous one ended, so the steps must stay in timeline order,
    // while the results are measured from the death. The limits leave room for that: 6 seconds
    // from 0.2 reaches past 5, and 4 seconds from 5 reaches past 8.
    float off = RunUntil([&] { return !h->activeSelf(); }, 1) - t0;
    EXPECT_NEAR(off, 0.2f, 0.02f);
    // A fade amount of 1 is the clear picture and -0.1 the fully faded one. The fade starts at 5
    // and takes the default transition time of 3, which gives the move at 8; the fade back starts
    // at 9 and ends at 12.
    float fadeOutStart = RunUntil([&] { return gm()->fadeAmount() < 1; }, 6) - t0;
    EXPECT_NEAR(fadeOutStart, 5, 0.05f);
    // The hero is still inactive here. It is moved while the screen is dark and switched on when
    // the picture is clear again.
    float moved = RunUntil([&] { return std::fabs(h->transform.position().x - 10) < 0.01f; }, 4) - t0;
    EXPECT_NEAR(moved, 8, 0.05f);
    EXPECT_EQ(h->GetComponent<Body>()->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(health->Health(), health->maxHealth);
    EXPECT_NEAR(gm()->fadeAmount(), -0.1f, 1e-4f);
    EXPECT_TRUE(Logged("Hero", LogLevel::Info));
    float fadeInStart = RunUntil([&] { return gm()->fadeAmount() > -0.1f; }, 2) - t0;
    EXPECT_NEAR(fadeInStart, 9, 0.05f);
    float active = RunUntil([&] { return h->activeSelf(); }, 4) - t0;
    EXPECT_NEAR(active, 12, 0.05f);
    EXPECT_NEAR(gm()->fadeAmount(), 1, 1e-4f);
    // The pointer was fetched before the death, so this also shows that the same hero came back
    // and was not replaced.
    EXPECT_TRUE(health->sceneObject().activeInHierarchy());
}

/// A two-scene build in a temporary asset root: "Flow" (the level) then "Next".
class BuiltLevelFlow : public LevelFlow {
protected:
    // Held as an optional so that Build decides when the folder appears and TearDown when it goes.
    std::optional<gctest::TempAssetRoot> root;
    // The hero starts at 2, which is neither zero nor a checkpoint position, so a respawn at the
    // start cannot be mistaken for something else. The scene files are written before the build
    // list names them and the first one loads.
    void Build(const std::string& gameMasterSet) {
        root.emplace();
        root->Write("scenes/Flow.yaml", Level(gameMasterSet, 2));
        root->Write(
            "scenes/Next.yaml",
            "scene: Next\nobjects:\n  - template: core/GameMaster\n  - template: player/Hero\n    position: [7, 1]\n");
        Scenes::SetBuild({{"Flow", "Next"}, {}});
        LoadScene("Flow");
    }
    // The temporary root is dropped first, so the defaults are loaded again after it is gone.
    void TearDown() override {
        root.reset();
        LevelFlow::TearDown();
        ProjectFiles::LoadDefaults();
    }
};

TEST_F(BuiltLevelFlow, ReloadOnDeathStartsTheLoadAtEightSecondsAndRespawnsAtTheStart) {
    Build("\"GameMaster.reloadOnDeath\": true");
    // Takes the second checkpoint, so the respawn point must go from 10 back to 2 with the reload.
    MoveHeroTo(10);
    Seconds(3);
    // The reloaded scene has the same name as the old one, so the number of loads is what shows
    // that a reload took place.
    size_t loads = scenesLoaded().size();
    float t0 = Kill();
    ASSERT_GT(t0, 0);
    float loadAt = RunUntil([&] { return scenesLoaded().size() > loads; }, 9) - t0;
    EXPECT_NEAR(loadAt, 8, 0.05f);
    EXPECT_EQ(scenesLoaded().back(), "Flow");
    EXPECT_FLOAT_EQ(hero()->transform.position().x, 2);
    EXPECT_FLOAT_EQ(gm()->lastCheckPointPosition.x, 2);
    EXPECT_NEAR(gm()->fadeAmount(), -0.1f, 0.02f);  // the new scene fades in from its start
}

TEST_F(BuiltLevelFlow, FinishPointWaitsFadesOutAndLoadsTheNextSceneOfTheBuild) {
    Build("");
    Seconds(3);
    size_t loads = scenesLoaded().size();
    // Taken before the first touch. The game master waits 3 seconds and then fades for 3, so the
    // load is due at 6; the tolerance covers the frames until the trigger registers.
    float touched = Time::time();
    MoveHeroTo(38);
    MoveHeroTo(34);  // out of the gate and back in while the game master waits
    MoveHeroTo(38);
    float fadeOut = RunUntil([&] { return gm()->fadeAmount() < 1; }, 4) - touched;
    EXPECT_NEAR(fadeOut, 3, 0.06f);
    float loadAt = RunUntil([&] { return scenesLoaded().size() > loads; }, 4) - touched;
    EXPECT_NEAR(loadAt, 6, 0.06f);
    EXPECT_EQ(rt().activeScene().name, "Next");
    // Longer than the 6 seconds a second wait and fade would need, so a load queued by the second
    // touch would show up here.
    Seconds(7);
    EXPECT_EQ(scenesLoaded().size(), loads + 1) << "stepping around in the gate loads the next scene once";
    EXPECT_EQ(rt().activeScene().buildIndex, 1);
    EXPECT_FALSE(gm()->hasCheckPointPosition);
    // Past the last scene of the build: an error, and no fade to black.
    gm()->LoadNextLevel();
    EXPECT_TRUE(Logged("LoadNextLevel: no scene after build index 1", LogLevel::Error));
    // Longer than the 3 second fade, so one started by mistake would have changed the amount by
    // now.
    Seconds(4);
    EXPECT_FLOAT_EQ(gm()->fadeAmount(), 1);
}

TEST_F(BuiltLevelFlow, ARestartBringsTheTakenCheckpointsBackLitAndADeathReloadDoesNot) {
    // The death reload is on for both halves, so the difference seen comes from how the load was
    // asked for: by a restart or by a death.
    Build("\"GameMaster.reloadOnDeath\": true");
    MoveHeroTo(5);
    MoveHeroTo(10);
    Seconds(3);
    size_t loads = scenesLoaded().size();
    gm()->RestartFromCheckPoint();
    ASSERT_GT(RunUntil([&] { return scenesLoaded().size() > loads; }, 5), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(hero()->transform.position().x, 10);
    EXPECT_TRUE(Find("CP1/Screen")->activeSelf()) << "passed before the restart";
    EXPECT_TRUE(Find("CP2/Screen")->activeSelf());
    EXPECT_TRUE(Find("CP1")->GetComponent<CheckPoint>()->isActive);

    Seconds(3);
    // Counted again because the restart has already added a load; with the old number the next
    // wait would end at once.
    loads = scenesLoaded().size();
    ASSERT_GT(Kill(), 0);
    ASSERT_GT(RunUntil([&] { return scenesLoaded().size() > loads; }, 9), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(hero()->transform.position().x, 2) << "a death reload starts the level afresh";
    EXPECT_FALSE(Find("CP1/Screen")->activeSelf());
    EXPECT_FALSE(Find("CP2/Screen")->activeSelf());
}

TEST_F(LevelFlow, AFreshSceneRespawnsAtTheStartAndOldCheckpointsDoNotMoveItBack) {
    // The start at 1 differs from a zeroed vector. It is stored as the respawn position, yet the
    // checkpoint flag stays false because no checkpoint was touched.
    LoadSceneText(Level("", 1));
    EXPECT_FLOAT_EQ(gm()->lastCheckPointPosition.x, 1);
    EXPECT_FALSE(gm()->hasCheckPointPosition);
    MoveHeroTo(5);
    MoveHeroTo(10);
    auto* health = hero()->GetComponent<Player::PlayerHealth>();
    hero()->transform.SetPosition(Vec2{30, 0.91f});
    // The hero must have lost health here, or the healing below would prove nothing.
    Frames(3);  // one hit from the spikes
    ASSERT_LT(health->Health(), health->maxHealth);
    MoveHeroTo(5);  // back into the first checkpoint: heals, but the respawn point stays at the later one
    EXPECT_EQ(health->Health(), health->maxHealth);
    EXPECT_FLOAT_EQ(gm()->lastCheckPointPosition.x, 10);
    EXPECT_TRUE(Find("CP1/Screen")->activeSelf());
}

TEST_F(LevelFlow, TheHintHidesWhileADialogHoldsTheHero) {
    LoadSceneText(Level());
    MoveHeroTo(5);
    auto* hint = Find("CP1/Hint");
    EXPECT_TRUE(hint->activeSelf());
    // The hero stays inside the trigger throughout, so the hint has to follow the flag frame by
    // frame and come back without a new entry into the checkpoint.
    hero()->GetComponent<Player::PlayerController>()->onDialog = true;
    Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    hero()->GetComponent<Player::PlayerController>()->onDialog = false;
    Frames(1);
    EXPECT_TRUE(hint->activeSelf());
    MoveHeroTo(0);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(LevelFlow, ALaterGameMasterHandsOverItsDeathModeAndGoes) {
    LoadSceneText(Level());
    GameMaster* first = gm();
    EXPECT_FALSE(first->reloadOnDeath);
    // Both values differ from the first game master's, so the checks can tell the one that is
    // handed over from the one that is not.
    LoadSceneText(Level("\"GameMaster.reloadOnDeath\": true, \"GameMaster.transitionTime\": 1"));
    EXPECT_EQ(gm(), first);
    EXPECT_TRUE(first->reloadOnDeath);
    EXPECT_FLOAT_EQ(first->transitionTime, 3);  // the fade length is not handed over
    // Gives the later game master a frame to go before they are counted.
    Frames(1);
    std::vector<GameMaster*> all;
    rt().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    // The kept one bound itself to the new scene's hero.
    EXPECT_FLOAT_EQ(first->lastCheckPointPosition.x, 0);
}

TEST_F(LevelFlow, FinishWithoutAGameMasterWarnsAndFadesHoldWhilePaused) {
    // Written out in full because Level puts a game master into the scene.
    LoadSceneText(R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    position: [0, 0.91]
  - name: Finish
    position: [5, 1]
    layer: IsTrigger
    components: [{BoxCollider: {size: [1, 3], isTrigger: true}}, LevelFinishPoint]
)");
    MoveHeroTo(5);
    EXPECT_TRUE(Logged("This level is missing a GameMaster!!!!!", LogLevel::Warning));

    LoadSceneText(Level());
    // Stops partway through the 3 second opening fade, where a change in either direction would
    // show.
    Seconds(1);
    float at = gm()->fadeAmount();
    EXPECT_GT(at, -0.1f);
    EXPECT_LT(at, 1);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(gm()->fadeAmount(), at);
    Time::SetTimeScale(1);
    // With the second already played this makes 3.1, just past the end of the fade, so the 30
    // paused frames must not have counted.
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(gm()->fadeAmount(), 1);
}

}  // namespace
