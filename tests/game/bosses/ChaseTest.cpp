// The chase as a player meets it: the pursuer's speed bands by distance, its ride at the camera's height,
// its stop at the finish, the call-off after the hero's death and a retry that is the first try again;
// and the lamp row counting in binary with the lightning backdrop.
#include "engine/animation/AnimationController.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextRenderer.h"
#include "game/bosses/ChaseManager.h"
#include "game/bosses/LightningBackgroundController.h"
#include "game/bosses/LightningController.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

// Each test loads a small level, drives the ChaseManager through StartChase, StopChase or the
// hero's death event, and then reads the pursuer's place and speed.
class ChaseTest : public EngineFixture {
protected:
    // The hero stands on a floor at x 120; the pursuer waits at x 0; the height mark sits at y 3.
    void Load(const std::string& managerFields = "", bool withChaser = true, bool withHero = true) {
        std::string hero = withHero ? "  - {template: player/Hero, name: Hero, position: [120, 1.91]}\n" : "";
        std::string chaser = withChaser ? "chaser: {ref: Chaser}, " : "";
        LoadSceneText("tiles:\n  origin: [0, 0]\n  legend: {'#': {layer: Ground}}\n  rows: |\n    " +
                      std::string(200, '#') +
                      "\n"
                      "objects:\n"
                      "  - {name: Music, components: [{MusicPlayer: {music: music/level}}]}\n" +
                      hero +
                      "  - {name: Chaser, active: false, position: [0, 0]}\n"
                      "  - {name: CamMark, position: [30, 3]}\n"
                      "  - {name: Finish, position: [190, 0]}\n"
                      "  - name: Chase\n"
                      "    components:\n"
                      "      - ChaseManager: {" +
                      chaser +
                      "targetCam: {ref: CamMark}, finishPoint: {ref: Finish}, "
                      "chaseObstacles: level/Spikes, chaseBGM: music/title" +
                      managerFields + "}\n");
        Frames(1);
    }
    ChaseManager* chase() { return Get<ChaseManager>("Chase"); }
    // The pursuer starts inactive, so the tests rely on Find returning inactive objects too.
    engine::SceneObject* chaser() { return Find("Chaser"); }
    // Fires the death event directly, without any damage, so that only the manager's reaction is
    // tested.
    void KillHero() { Get<Player::PlayerHealth>("Hero")->OnDie.Invoke(); }
};

TEST_F(ChaseTest, TargetSpeedBandsByDistance) {
    Load();
    struct Case {
        float distance, speed;
    };
    // A boundary belongs to the farther band: 5 already gives 1 and 10 already gives 4, while 9.99
    // is still in the middle.
    for (Case c : {Case{0, 0.5f}, Case{4, 0.5f}, Case{5, 1}, Case{7, 1}, Case{9.99f, 1}, Case{10, 4}, Case{12, 4}})
        EXPECT_FLOAT_EQ(chase()->TargetSpeed(c.distance), c.speed) << c.distance << " units behind";
}

TEST_F(ChaseTest, ThePursuerAcceleratesRidesAtTheCameraHeightAndStopsAtTheFinish) {
    Load(", currentSpeed: 0.5");
    chase()->StartChase();
    EXPECT_TRUE(chaser()->activeSelf());
    EXPECT_TRUE(Logged("StartChase", engine::LogLevel::Info));
    EXPECT_EQ(engine::MusicPlayer::instance()->music.get(), chase()->chaseBGM.get());
    ASSERT_NE(Find("Spikes"), nullptr) << "the obstacles are spawned";
    // 120 units behind: far, aiming at 4 units/s; at 0.1 units/s² the climb from 0.5 takes 35 s.
    Seconds(34.5f);
    EXPECT_LT(chase()->currentSpeed, 4.f);
    // 0.5 + 34.5 * 0.1 = 3.95, just short of the target. The pursuer covers under 80 of the 120
    // units in the climb, so it stays in the far band throughout.
    EXPECT_NEAR(chase()->currentSpeed, 3.95f, 0.01f);
    Seconds(0.6f);
    // 35.1 s would give 4.01 without a limit, so the exact 4 shows that the speed stops at its
    // target.
    EXPECT_FLOAT_EQ(chase()->currentSpeed, 4);
    EXPECT_FLOAT_EQ(chaser()->transform.position().y, 3.5f) << "the camera's height plus yOffset";
    // Once past the finish it stays put.
    Find("Finish")->transform.SetPosition(engine::Vec2{chaser()->transform.position().x + 1, 0});
    Seconds(2);
    EXPECT_FLOAT_EQ(chase()->currentSpeed, 0);
    float x = chaser()->transform.position().x;
    Seconds(1);
    EXPECT_FLOAT_EQ(chaser()->transform.position().x, x);
    EXPECT_TRUE(chase()->isChaseing) << "the finish does not end the chase";
}

TEST_F(ChaseTest, TheHerosDeathCallsTheChaseOffAndARetryIsTheFirstTryAgain) {
    Load(", currentSpeed: 1, acceleration: 1");
    chase()->StartChase();
    Seconds(2);
    float frozen = chase()->currentSpeed;
    // Two seconds at 1 unit/s² take the speed from 1 to 3, still below the far band's 4. If the
    // hero's death did not freeze it, it would go on climbing and the check below would fail.
    EXPECT_NEAR(frozen, 3, 1e-4f);
    KillHero();
    KillHero();  // a second death notice changes nothing
    float x = chaser()->transform.position().x;
    // The call-off comes three seconds after the death: 2.9 s stops just before it, and the next
    // 0.2 s carries the clock past it.
    Seconds(2.9f);
    EXPECT_FLOAT_EQ(chase()->currentSpeed, frozen) << "it drifts on at its last speed";
    EXPECT_NEAR(chaser()->transform.position().x, x + frozen * 2.9f, 0.05f);
    EXPECT_TRUE(chaser()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(chaser()->activeSelf());
    EXPECT_FALSE(chase()->isChaseing);
    EXPECT_EQ(chaser()->transform.position().x, 0.f) << "back at its start";
    Frames(1);
    EXPECT_EQ(Find("Spikes"), nullptr) << "the obstacles are gone";
    // The manager must drop its listener when the chase ends, or each retry would add another and
    // a single death would be handled several times.
    EXPECT_EQ(Get<Player::PlayerHealth>("Hero")->OnDie.Count(), 0u) << "no longer listening";

    chase()->StartChase();
    // The last chase ended at speed 3, so this shows that the scene's value of 1 is restored and
    // not carried over.
    EXPECT_FLOAT_EQ(chase()->currentSpeed, 1) << "a retry starts at the scene's speed";
    EXPECT_NE(Find("Spikes"), nullptr);
    KillHero();
    Seconds(3.1f);
    EXPECT_FALSE(chase()->isChaseing) << "a retry is called off the same way";
}

TEST_F(ChaseTest, ACallOffPendingForOneChaseSparesTheNext) {
    Load();
    chase()->StartChase();
    KillHero();
    Seconds(1);
    chase()->StopChase();  // the scene calls it off early, then starts the next one
    chase()->StartChase();
    // The first death's call-off was due three seconds after it. One second before the restart and
    // 2.5 after make 3.5, so that moment has passed and the second chase must still be running.
    Seconds(2.5f);
    EXPECT_TRUE(chase()->isChaseing) << "the first death's call-off does not end the second chase";
    EXPECT_TRUE(chaser()->activeSelf());
}

TEST_F(ChaseTest, StartingTwiceStoppingEarlyAndMissingPartners) {
    Load();
    // Moved off the origin so that returning to the start can be told apart from a reset to zero:
    // the start is where the pursuer stands when the chase begins, here x 2.
    chaser()->transform.SetPosition(engine::Vec2{2, 2});
    chase()->StopChase();
    chase()->StopChase();
    EXPECT_EQ(chaser()->transform.position().x, 2.f) << "stopping before any start moves nothing";
    chase()->StartChase();
    chase()->StartChase();
    EXPECT_TRUE(Logged("Already chaseing", engine::LogLevel::Info));
    // Find would give a single object even if two sets had been spawned, so the roots are counted,
    // leaving out objects already being destroyed.
    std::vector<engine::SceneObject*> spikes;
    for (auto& root : rt().roots())
        if (root->name == "Spikes" && !root->IsDestroying()) spikes.push_back(root.get());
    EXPECT_EQ(spikes.size(), 1u) << "one set of obstacles";
    chase()->StopChase();
    chase()->StopChase();
    EXPECT_EQ(chaser()->transform.position().x, 2.f);
    EXPECT_TRUE(Errors().empty());

    Load("", /*withChaser=*/false);
    chase()->StartChase();
    chase()->StopChase();
    // One error comes from StartChase and one from StopChase. The full list is compared, which
    // also shows that neither call reports anything else.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Chaser is null", "Chaser is null"}));
    Load("", true, /*withHero=*/false);
    chase()->StartChase();
    EXPECT_TRUE(Logged("Player is null", engine::LogLevel::Error));
    EXPECT_FALSE(chaser()->activeSelf());
}

class LightningTest : public EngineFixture {
protected:
    // The animators are listed in the order of their names, so Lamp0 shows the lowest bit of the
    // number.
    void Load(int lamps, bool counting) {
        std::string list, objects;
        for (int i = 0; i < lamps; ++i) {
            objects +=
                "  - {name: Lamp" + std::to_string(i) + ", components: [{AnimationController: {graph: anim/lamp}}]}\n";
            list += (i ? ", " : "") + std::string("{ref: Lamp") + std::to_string(i) + "}";
        }
        LoadSceneText(
            "objects:\n" + objects +
            "  - {name: Number, components: [TextRenderer]}\n"
            "  - {name: Counter, components: [{LightningController: {numberText: {ref: Number}, animators: [" +
            list + "], IsCounting: " + (counting ? "true" : "false") + "}}]}\n");
        Frames(1);
    }
    // Character i is lamp i, lowest bit first, the reverse of how binary is usually written: 1
    // reads "100" and 4 would read "001".
    std::string Lit(int lamps) {
        std::string s;
        for (int i = 0; i < lamps; ++i)
            s += Get<engine::AnimationController>("Lamp" + std::to_string(i))->GetBool("Lightning") ? '1' : '0';
        return s;
    }
    std::string Text() { return Get<engine::TextRenderer>("Number")->text; }
    LightningController* counter() { return Get<LightningController>("Counter"); }
};

TEST_F(LightningTest, ThreeLampsCountToSevenAndStartAgain) {
    Load(3, true);
    std::vector<int> seen;
    // One count every half second. Three lamps show 2^3 = 8 values, so 7 is followed by 0 and the
    // ninth step lands on 1.
    for (int i = 0; i < 9; ++i) {
        Seconds(0.5f);
        seen.push_back(counter()->number());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_EQ(Lit(3), "100");
    EXPECT_EQ(Text(), "=1");
}

TEST_F(LightningTest, SetIntLightsTheBitsAndRefusesWhatTheLampsCannotShow) {
    Load(3, false);
    counter()->SetInt(5);
    EXPECT_EQ(Lit(3), "101") << "lamps 0 and 2";
    EXPECT_EQ(Text(), "=5");
    // 8 needs a fourth lamp and -1 has no pattern. A refused number leaves both the lamps and the
    // text at 5, as the checks below show.
    for (int bad : {8, -1}) counter()->SetInt(bad);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Number is out of range", "Number is out of range"}));
    EXPECT_EQ(Lit(3), "101");
    EXPECT_EQ(Text(), "=5");
    // Three seconds would be six counts if counting were on.
    Seconds(3);
    EXPECT_EQ(Lit(3), "101") << "not counting: the lamps stay";
}

TEST_F(LightningTest, TheBackdropPiecesEachGetARandomLightningOnceAndOnlyHumWithFlashesOff) {
    std::string pieces;
    for (int i = 0; i < 16; ++i)
        pieces +=
            "      - {name: Bolt" + std::to_string(i) + ", components: [{AnimationController: {graph: anim/lamp}}]}\n";
    auto lit = [&] {
        std::string bits;
        for (int i = 0; i < 16; ++i)
            bits += Get<engine::AnimationController>("Bolt" + std::to_string(i))->GetBool("Lightning") ? '1' : '0';
        return bits;
    };
    const std::string none(16, '0');
    // The settings are shared by the whole process, so the destructor puts them back however the
    // test ends, and later tests do not inherit the changed flash setting.
    struct KeepSettings {
        GameSettings saved = GameSettings::instance();
        ~KeepSettings() { GameSettings::instance() = saved; }
    } keep;
    // The setting is in place before the scene loads, and the seed is reset each time, so both
    // loads draw the same numbers and their patterns can be compared.
    auto load = [&](bool flashes) {
        GameSettings::instance().screenFlash = flashes;
        engine::Random::Seed(7);
        LoadSceneText("objects:\n  - name: Sky\n    components: [LightningBackgroundController]\n    children:\n" +
                      pieces);
        Frames(1);
    };
    // Commit makes the change known to a level that is already running. No frame runs between it
    // and the next lit(), so the pieces must react within the call.
    auto setFlashes = [](bool on) {
        GameSettings::instance().screenFlash = on;
        GameSettings::Commit();
    };

    load(true);
    const std::string rolled = lit();
    // The pattern must be mixed. If it were all dark or all lit, the comparisons with it below
    // would prove little.
    EXPECT_NE(rolled, none);
    EXPECT_NE(rolled, std::string(16, '1'));
    setFlashes(false);
    EXPECT_EQ(lit(), none) << "switched off in the level: every piece stops at once";
    setFlashes(true);
    // The same pieces light up again: each keeps its first roll, and switching the flashes back on
    // does not draw a new one.
    EXPECT_EQ(lit(), rolled);

    // Loading with flashes off must still roll for each piece and only hold the result back.
    // Skipping the rolls would give a different pattern, or none, once the setting is switched on.
    load(false);
    EXPECT_EQ(lit(), none);
    setFlashes(true);
    EXPECT_EQ(lit(), rolled) << "the pieces roll the same whatever the setting";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gctest
