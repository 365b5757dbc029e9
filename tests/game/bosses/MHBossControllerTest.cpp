// The head boss in its own scene (Boss2, seed 1): every transition of its fight, the dying window and its
// answers, the floor pattern its clips light, the polarity blast, and the win that ends the scene once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/bosses/MHBossController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/magnet/MagnetFieldController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMagnetController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using Choose = IMHBoss_ChooseAttack::BossChoose;

// Drives the head boss from outside. JumpToState places it in a state, FinishClip or a blow on the
// head supplies the condition, a frame lets the boss react, and state() reads where it went. A
// test can so start in the middle of the fight. Fields such as health, lastChoose and
// attackCounter are written directly when a case needs them.
class HeadBoss : public EngineFixture {
protected:
    // The seed is set before the scene loads, so draws made while loading and during the fight
    // repeat from run to run.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Random::Seed(1);
        LoadScene("Boss2");
        Frames(1);
    }
    MHBossController* boss() const { return Get<MHBossController>("Boss"); }
    EnemyHealth* head() const { return Get<EnemyHealth>("Boss/Body"); }
    EnemyHealth* announce() const { return Get<EnemyHealth>("Boss/Body/Announce"); }
    // Wrapped in a std::string so that EXPECT_EQ compares the text and not two character pointers.
    std::string state() const { return boss()->StateName(); }
    // The cast is unchecked: the name must stay that of the IMHBoss_ChooseAttack state, since the
    // tests write lastChoose through this pointer.
    IMHBoss_ChooseAttack* choose() const { return static_cast<IMHBoss_ChooseAttack*>(boss()->StateNamed("Choose")); }
    IMHBoss_SpecialAttackWait* wait() const {
        return static_cast<IMHBoss_SpecialAttackWait*>(boss()->StateNamed("SpecialWait"));
    }
    /// The running clip jumps to its last hundredth: the next tick sees it played.
    void FinishClip() {
        // Replays whatever state layer 0 is in by its hash, so one helper serves every state that
        // waits for its clip. The boss notices the end on its own update, so the caller still has
        // to run a frame.
        auto* animator = Get<engine::AnimationController>("Boss");
        animator->Play(animator->GetCurrentStateInfo(0).nameHash, 0, 0.995f);
    }
    // One blow of 100 damage empties the shield. Dying follows on the boss's next update, not
    // inside the call.
    void BreakShield() { head()->TakeHit(0, 100, -3); }
    /// A charged blow (damage 4) of the bit that answers the head's equation, or of the other bit.
    void Answer(bool right) { head()->TakeHit(head()->Result() == right ? 1 : 0, 4, -3); }
    // Polarities in field index order. The value 2 is a field that is off, which is why other
    // tests compare against seven twos.
    std::vector<int> FieldPolarities() const {
        std::vector<int> out;
        out.reserve(7);
        for (int i = 0; i < 7; ++i)
            out.push_back(Get<MagnetFieldController>("Fields/Field" + std::to_string(i))->Current());
        return out;
    }
};

// All rows run on the same boss in one scene, so each starts by undoing what the one before may
// have left.
TEST_F(HeadBoss, EveryTransitionFromItsStateOnItsCondition) {
    struct Row {
        const char* from;
        std::function<void()> make;
        const char* next;
    };
    auto finish = [this] { FinishClip(); };
    auto nothing = [] {};
    // The row's own jump to Choose has already had a frame when this runs, and the boss may have
    // moved on. Setting lastChoose and entering Choose again makes it decide from the given value.
    auto after = [this](Choose last) {
        return [this, last] {
            choose()->lastChoose = last;
            boss()->JumpToState("Choose");
        };
    };
    // The counter decides where a finished shot leads: 1 or 2 goes back to Special, 0 leaves
    // through OutSpecial.
    auto shots = [this](int left) {
        return [this, left] {
            wait()->attackCounter = left;
            FinishClip();
        };
    };
    // Rows with `nothing` show that a state holds until its condition comes. A last choice of
    // Sweep has no row because its successor is drawn at random; the test on choosing counts those
    // draws instead.
    const std::vector<Row> table = {
        {"Intro", finish, "Idle"},
        {"Intro", nothing, "Intro"},
        {"EnterIdle", finish, "Idle"},
        {"Idle", nothing, "Idle"},
        {"Idle", [this] { Seconds(5.02f); }, "MagneticBlast"},
        {"MagneticBlast", finish, "ExitIdle"},
        {"ExitIdle", finish, "Choose"},
        {"Write", finish, "Choose"},
        {"Sweep", finish, "Choose"},
        {"Choose", after(Choose::None), "Write"},
        {"Choose", after(Choose::Write), "Sweep"},
        {"Choose", after(Choose::Special), "EnterIdle"},
        {"Choose", after(Choose::Idle), "Write"},
        {"InSpecial", finish, "Special"},
        {"Special", finish, "SpecialWait"},
        {"SpecialWait", nothing, "SpecialWait"},
        {"OneDown", shots(1), "Special"},
        {"ZeroUp", shots(2), "Special"},
        {"OneDown", shots(0), "OutSpecial"},
        {"ZeroUp", shots(0), "OutSpecial"},
        {"OutSpecial", finish, "Choose"},
        // from any state, the head's broken shield first, then the boss's health
        {"Write", [this] { BreakShield(); }, "Dying"},
        {"SpecialWait", [this] { boss()->health = 0; }, "Dead"},
        {"Sweep",
         [this] {
             // Both conditions hold in the same update, and the broken shield is taken before the
             // empty health.
             BreakShield();
             boss()->health = 0;
         },
         "Dying"},
        {"Dying",
         [this] {
             // The same pair from Dying gives Dead: the window is already open, so the broken
             // shield leads nowhere and health decides.
             BreakShield();
             boss()->health = 0;
         },
         "Dead"},
        {"Dying",
         [this] {
             // ForceExit comes first because the clip that has to end is the exit clip it starts,
             // not the one of the open window.
             boss()->dyingState()->ForceExit();
             FinishClip();
         },
         "MagneticBlast"},
        {"Dying",
         [this] {
             // With the hero already polarised the blast is skipped, so the same exit leads to
             // ExitIdle.
             boss()->isPlayerOnMagnetic = true;
             boss()->dyingState()->ForceExit();
             FinishClip();
         },
         "ExitIdle"},
    };
    for (const Row& row : table) {
        boss()->health = 6;
        boss()->isPlayerOnMagnetic = false;
        head()->isInvincible = false;                                              // Dead closes the head
        if (!boss()->dyingState()->Finished()) boss()->dyingState()->ForceExit();  // a window left open
        // A Dying row can leave the head as an equation. The type goes back before Reset, so that
        // Reset acts on a shield which BreakShield can break again.
        head()->type = EnemyHealth::EnemyType::Shield;
        head()->Reset();
        // A failed jump ends the test, as the row would otherwise be judged from the state the
        // previous row ended in.
        ASSERT_TRUE(boss()->JumpToState(row.from)) << row.from;
        Frames(1);
        row.make();
        Frames(1);
        EXPECT_EQ(state(), row.next) << "from " << row.from;
    }
}

TEST_F(HeadBoss, AShieldThatStaysBrokenDoesNotRestartTheWindow) {
    BreakShield();
    Frames(1);
    ASSERT_EQ(state(), "Dying");
    boss()->dyingState()->ForceExit();
    BreakShield();  // dead again while "ExitDying" plays
    Frames(3);
    EXPECT_EQ(state(), "Dying");
    // The name alone proves little, since a restarted window would also read Dying. A new window
    // would make Finished() false again.
    EXPECT_TRUE(boss()->dyingState()->Finished());
}

TEST_F(HeadBoss, ChoosingRunsWriteThenSweepsUntilAFourInTenSpecialThenARest) {
    boss()->JumpToState("Choose");
    Frames(1);
    EXPECT_EQ(state(), "Write") << "the first choice";
    int specials = 0, sweeps = 0;
    for (int i = 0; i < 1000; ++i) {
        // Each round is forced to follow a sweep, the one case with a random outcome, so the 1000
        // draws are independent of what the round before chose.
        choose()->lastChoose = Choose::Sweep;
        boss()->JumpToState("Choose");
        Frames(1);
        specials += state() == "InSpecial";
        sweeps += state() == "Sweep";
    }
    // The sum shows that no third state ever follows a sweep.
    EXPECT_EQ(specials + sweeps, 1000);
    // At 0.4 the expected count is 400 with a standard deviation of about 15.5 (the root of 1000 *
    // 0.4 * 0.6), so 60 allows nearly four of them.
    EXPECT_NEAR(specials, 400, 60);
    // The choice made is remembered on leaving: after the special attack comes the rest.
    EXPECT_EQ(choose()->lastChoose, state() == "Sweep" ? Choose::Sweep : Choose::Special);
}

TEST_F(HeadBoss, ASpecialAttackFiresThreeShotsEachByTheAnnouncedBit) {
    boss()->JumpToState("Special");
    for (int shot = 1; shot <= 3; ++shot) {
        FinishClip();
        Frames(1);
        ASSERT_EQ(state(), "SpecialWait");
        EXPECT_TRUE(announce()->isShieldOff()) << "the shot's equation shows while it charges";
        // The counter reads 1, 2, 0 over the three shots; the wrap to 0 is what sends the third
        // one to OutSpecial.
        EXPECT_EQ(wait()->attackCounter, shot % 3);
        // Read while the equation is up, because the announcement is closed again once the shot
        // fires.
        const bool bit = announce()->Result();
        // 3.9 and then 0.15 seconds put one check on each side of the four second mark.
        Seconds(3.9f);
        EXPECT_EQ(state(), "SpecialWait") << "four seconds to read it";
        Seconds(0.15f);
        EXPECT_EQ(state(), bit ? "OneDown" : "ZeroUp") << "shot " << shot;
        EXPECT_FALSE(announce()->isShieldOff());
        FinishClip();
        Frames(1);
        EXPECT_EQ(state(), shot < 3 ? "Special" : "OutSpecial");
    }
}

TEST_F(HeadBoss, TheDyingWindowCostsOneHealthPerChargedRightAnswer) {
    boss()->JumpToState("Idle");
    Frames(1);
    BreakShield();
    Frames(1);
    ASSERT_EQ(state(), "Dying");
    EXPECT_FALSE(head()->IsAlive()) << "for its first second the head shows nothing";
    Seconds(1.05f);
    ASSERT_TRUE(head()->IsAlive());
    EXPECT_EQ(head()->type, EnemyHealth::EnemyType::Equation);
    EXPECT_TRUE(head()->isShieldOff());
    for (int i = 0; i < 3; ++i) {
        // No frame runs between the answers, so each new equation has to be made inside the hit
        // that solved the last one. Health goes 6, 5, 4, 3.
        Answer(true);
        EXPECT_TRUE(head()->IsAlive() && head()->isShieldOff()) << "a new equation after answer " << i;
    }
    EXPECT_EQ(boss()->health, 3);
    // Damage 2 instead of 4 is what makes the blow uncharged. It costs no health and, as the next
    // frame shows, does not close the window either.
    head()->TakeHit(head()->Result() ? 1 : 0, 2, -3);  // right, but uncharged
    EXPECT_EQ(boss()->health, 3);
    Frames(1);
    EXPECT_EQ(state(), "Dying");
}

TEST_F(HeadBoss, AWrongAnswerClosesTheWindowAtOnceWithTheShieldBackAtFull) {
    BreakShield();
    Frames(1);
    Seconds(1.05f);
    Answer(false);
    // These checks come before any frame: the hit itself closes the window and restores the
    // shield.
    EXPECT_TRUE(boss()->dyingState()->Finished());
    EXPECT_EQ(head()->type, EnemyHealth::EnemyType::Shield);
    EXPECT_EQ(head()->health, head()->maxHealth);
    EXPECT_FALSE(head()->isShieldOff());
    EXPECT_EQ(boss()->health, 6);
    Seconds(1.3f);  // "ExitDying" plays out; the boss has never blasted the hero yet
    EXPECT_EQ(state(), "MagneticBlast");
}

TEST_F(HeadBoss, AWindowWithoutAnAnswerClosesFiveSecondsAfterItOpened) {
    BreakShield();
    Frames(1);
    // The five seconds count from the opening and include the first one, in which the head shows
    // nothing. That leaves about four seconds to answer.
    Seconds(4.9f);
    EXPECT_FALSE(boss()->dyingState()->Finished());
    Seconds(0.15f);
    EXPECT_TRUE(boss()->dyingState()->Finished());
    EXPECT_EQ(head()->type, EnemyHealth::EnemyType::Shield);
    EXPECT_EQ(head()->health, head()->maxHealth);
}

TEST_F(HeadBoss, NearAWallTheUnshownEquationShiftsInwardsAndComesBackOnExit) {
    engine::SceneObject* equation = Find("Boss/Body/Equation");
    for (float x : {16.f, -16.f}) {
        BreakShield();
        Frames(1);
        ASSERT_EQ(state(), "Dying");
        // The dying clips keep the x where the shield broke.
        Find("Boss/Slide")->transform.localPosition.x = x;
        Find("Boss/Body")->transform.localPosition.x = x;
        Frames(2);
        // The shift points to the middle of the room: x 16 gives -0.5 and x -16 gives 0.5.
        EXPECT_NEAR(equation->transform.localPosition.x, x > 0 ? -0.5f : 0.5f, 1e-6f);
        EXPECT_NEAR(equation->transform.localPosition.y, 0.2f, 1e-6f);
        boss()->dyingState()->ForceExit();
        // Leaving Dying puts the equation back within the jump, without a frame.
        boss()->JumpToState("Idle");
        EXPECT_NEAR(equation->transform.localPosition.x, 0.f, 1e-6f);
        // The second round needs an unbroken shield to break.
        head()->type = EnemyHealth::EnemyType::Shield;
        head()->Reset();
    }
}

TEST_F(HeadBoss, TheLastRightAnswerWinsAndTheSceneMovesOnOnce) {
    // One health left, so a single charged right answer brings it to 0.
    boss()->health = 1;
    BreakShield();
    Frames(1);
    Seconds(1.05f);
    Answer(true);
    Frames(1);
    EXPECT_EQ(state(), "Dead") << "Dead wins over the open window";
    EXPECT_TRUE(Logged("Boss dead!!! You win!!", engine::LogLevel::Info));
    EXPECT_TRUE(Get<Player::PlayerController>("Hero")->onDialog) << "the hero is held";
    EXPECT_NEAR(Find("Boss/Body/Equation")->transform.localPosition.x, 0.f, 1e-6f);
    // Blades still swinging at the dead head change nothing.
    Answer(false);
    Answer(true);
    // Still 0 and not -1, although one of the two late blows was a right answer.
    EXPECT_EQ(boss()->health, 0);
    EXPECT_EQ(state(), "Dead");
    Seconds(16);
    // Sixteen seconds leave room for a repeated load to show, so a count of 1 means the win is
    // handled once.
    EXPECT_EQ(std::count(scenesLoaded().begin(), scenesLoaded().end(), "End"), 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(HeadBoss, TheHeroIsHeldThroughTheIntroOnly) {
    auto* hero = Get<Player::PlayerController>("Hero");
    EXPECT_TRUE(hero->onDialog);
    Seconds(4.1f);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(hero->onDialog);
}

TEST_F(HeadBoss, APatternLightsSevenFieldsWithTheEvenOnesAlternating) {
    // Seven calls use up one pattern, so each round rolls a new one. No blast comes between the
    // rounds, so the all-on flag set by the first round's last call stays set.
    for (int round = 0; round < 20; ++round) {
        std::vector<int> lit;
        for (int i = 0; i < 7; ++i) {
            boss()->LightRandom(i);
            lit.push_back(Get<MagnetFieldController>("Fields/Field" + std::to_string(i))->Current());
            // Only the blast clears it again.
            EXPECT_EQ(boss()->isFieldAllOn, round > 0 || i == 6);
        }
        // Lighting a later field leaves the earlier ones as they were.
        EXPECT_EQ(lit, FieldPolarities());
        for (int p : lit) EXPECT_NE(p, 2);
        EXPECT_NE(lit[0], lit[2]);
        EXPECT_NE(lit[2], lit[4]);
        EXPECT_NE(lit[4], lit[6]);
        EXPECT_EQ(boss()->fieldLightCount, 0);
    }
    // A pattern lasts seven calls whatever their indices; the eighth rolls a new one.
    boss()->LightRandom(3);
    const int first = FieldPolarities()[3];
    // With the call above these six make seven, which brings the counter back to 0.
    for (int i = 0; i < 6; ++i) {
        boss()->LightRandom(3);
        EXPECT_EQ(FieldPolarities()[3], first);
    }
    EXPECT_EQ(boss()->fieldLightCount, 0);
    boss()->LightRandom(3);
    // The counter holds the calls left in the pattern: a new one starts at 7 and this call takes
    // one.
    EXPECT_EQ(boss()->fieldLightCount, 6);
}

TEST_F(HeadBoss, AnIndexOutsideTheFloorIsLoggedAndChangesNothing) {
    // One below the range, the first index past its end, and one far outside.
    for (int index : {-1, 7, 100}) {
        boss()->LightRandom(index);
        EXPECT_EQ(boss()->fieldLightCount, 0);
    }
    EXPECT_TRUE(Logged("invalid field index 7", engine::LogLevel::Error));
    EXPECT_EQ(FieldPolarities(), std::vector<int>(7, 2));
}

TEST_F(HeadBoss, TheBlastGivesTheHeroAPolarityAndSwitchesTheFloorOff) {
    for (int i = 0; i < 3; ++i) boss()->LightRandom(i);
    boss()->SetPalyerMagnetic();
    const int polarity = Get<Player::PlayerMagnetController>("Hero/Magnet")->magnetic;
    EXPECT_TRUE(polarity == 0 || polarity == 1) << polarity;
    EXPECT_TRUE(boss()->isPlayerOnMagnetic);
    EXPECT_FALSE(boss()->isFieldAllOn);
    EXPECT_EQ(FieldPolarities(), std::vector<int>(7, 2));
    // Three of seven calls were used before the blast, and 7 - 3 = 4 are still left.
    EXPECT_EQ(boss()->fieldLightCount, 4) << "the pattern goes on where it was";
}

TEST(HeadBossRandomBit, ZeroAndOneAreEquallyLikely) {
    engine::Random::Seed(7);
    int ones = 0;
    // For a fair bit the standard deviation is the root of 40000 / 4, which is 100.
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) ones += RandomBit();
    EXPECT_NEAR(ones, kDraws / 2.0, 400);  // about four standard deviations
}

using HeadBossAlone = EngineFixture;

TEST_F(HeadBossAlone, WithoutItsPartsItLogsAndKeepsRunning) {
    LoadSceneText(R"(
objects:
  - name: Boss
    components: [{MHBossController: {}}]
)");
    Frames(3);
    EXPECT_TRUE(Logged("no AnimationController", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("no EnemyHealth for the head", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("no child named Equation", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("no child named Body", engine::LogLevel::Error));
    auto* boss = Get<MHBossController>("Boss");
    // The public calls must also cope with the absent parts. The boss is still in Intro
    // afterwards, having no animator to play its clip to the end.
    boss->LightRandom(0);
    boss->SetPalyerMagnetic();
    boss->OnWrongAnswer();
    EXPECT_STREQ(boss->StateName(), "Intro");
}

}  // namespace
}  // namespace gctest
