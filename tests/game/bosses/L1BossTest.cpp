// The level-one boss, driven through its eye's health as the hero's blows would: shield breaks, answers in
// the weak periods, wrong answers, the laser's announced bit, passes over the floor fields, the bars.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/bosses/L1BossController.h"
#include "game/bosses/L1BossHealthTextController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/player/PlayerMagnetController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using State = L1BossController::BossState;

// Short clips with the events the boss's own graph calls, so a whole fight takes seconds.
constexpr const char* kBossGraph = R"(
parameters: {Attack: trigger}
clips:
  Intro: {length: 0.5}
  Idle: {length: 0.5}
  Windup: {length: 0.2}
  Write:
    length: 0.5
    events:
      - {time: 0, call: GenerateTargetFields}
      - {time: 0.1, call: SetMagneticField, arg: 0}
      - {time: 0.2, call: SetMagneticField, arg: 1}
      - {time: 0.3, call: SetMagneticField, arg: 2}
      - {time: 0.4, call: SetMagneticField, arg: 3}
      - {time: 0.45, call: OnWriteDone}
  Read: {length: 0.5}
  GetDown: {length: 0.2}
  Empty: {length: 1, events: [{time: 0, call: OnEmptyEntered}]}
  Blast: {length: 0.5, events: [{time: 0.25, call: OnBlast}]}
  Laser: {length: 0.5}
layers:
  - name: Base
    default: Intro
    states:
      - {name: Intro, clip: Intro}
      - {name: Idle, clip: Idle, loop: true}
      - {name: Windup, clip: Windup}
      - {name: WriteLR, clip: Write}
      - {name: WriteRL, clip: Write}
      - {name: ReadLR, clip: Read}
      - {name: ReadRL, clip: Read}
      - {name: GetDown, clip: GetDown}
      - {name: Empty, clip: Empty}
      - {name: AllClearBlast, clip: Blast}
      - {name: LaserAttack_One, clip: Laser}
      - {name: LaserAttack_Zero, clip: Laser}
    transitions:
      - {from: Intro, to: Idle, exitTime: 1}
      - {from: Idle, to: Windup, conditions: [{param: Attack, mode: if}]}
      - {from: GetDown, to: Idle, exitTime: 1}
)";

/// Five glyph slots for an equation, as a child entry indented to sit under a `children:` at 12 spaces.
std::string Glyphs(const std::string& path) {
    // Two lists are built side by side: slots declares the children S0 to S4, and refs points the
    // renderer at them by full path, such as Arena/Boss/Eye/Glyphs/S0. As the object made here is
    // named Glyphs, path has to end in that name or the references find nothing.
    std::string slots, refs;
    for (int i = 0; i < 5; ++i) {
        refs += (i ? ", " : "") + std::string("{ref: ") + path + "/S" + std::to_string(i) + "}";
        slots += (i ? ", " : "") + std::string("{name: S") + std::to_string(i) + ", components: [SpriteRenderer]}";
    }
    return "              - name: Glyphs\n"
           "                components:\n"
           "                  - EquationRenderer:\n"
           "                      spriteRenderers: [" +
           refs +
           "]\n"
           "                      sprites: [glyphs/zero, glyphs/one, glyphs/A, glyphs/D, glyphs/N, glyphs/O, glyphs/R, "
           "glyphs/T, glyphs/X]\n"
           "                children: [" +
           slots + "]\n";
}

// The order of the children matters: Zero is child 0 and One is child 1, so a field's polarity can
// serve as an index into them. Both start inactive, which means a field not yet set.
std::string Field(int i) {
    return "  - {name: Field" + std::to_string(i) +
           ", components: [MagnetFieldController], children: [{name: Zero, active: false}, {name: One, active: "
           "false}]}\n";
}

// Fixture for the fights. A test calls Build first, then breaks the shield, waits for an equation
// and answers it, usually through WeakPeriod, while Until steps frames to the moment of interest
// instead of relying on exact times.
class L1BossTest : public EngineFixture {
protected:
    // Unowned pointers into the scene, null until Build fills them. A defeat removes Arena/Boss
    // with its children on the next frame, so after that a test may use Find and Logged but none
    // of these four.
    L1BossController* boss = nullptr;
    EnemyHealth* eye = nullptr;
    EnemyHealth* announce = nullptr;
    engine::AnimationController* animator = nullptr;

    /// The boss under a parent at (2, 3), the hero, four fields (or `fields`), the bars. `tuning` goes into
    /// the controller's fields.
    void Build(const std::string& tuning = "", int fields = 4) {
        // Objects and references are generated together so that they match: fields = 3 gives
        // Field0 to Field2 and a list of the same three.
        std::string fieldRefs, fieldObjects;
        for (int i = 0; i < fields; ++i) {
            fieldRefs += (i ? ", " : "") + std::string("{ref: Field") + std::to_string(i) + "}";
            fieldObjects += Field(i);
        }
        // The first line of tuning lands behind 14 spaces already in the text, so it carries no
        // indentation itself; a further setting needs a line break and 14 spaces of its own, or it
        // falls out of the controller's fields.
        LoadSceneText(R"(
objects:
  - name: Hero
    tag: Player
    position: [-4, -6]
    children: [{name: Magnet, components: [PlayerMagnetController]}]
)" + fieldObjects + R"(
  - name: Arena
    position: [2, 3]
    children:
      - name: Boss
        components:
          - AnimationController
          - L1BossController:
              magnetFieldControllers: [)" +
                      fieldRefs + R"(]
              eyeEnemyHealth: {ref: Arena/Boss/Eye}
              eyeRenderer: {ref: Arena/Boss/Eye}
              weakEye: {ref: Arena/Boss/WeakEye}
              SPShield: {ref: Arena/Boss/SPShield}
              laserChargeEffect: {ref: Arena/Boss/Charge}
              L1BossFinishTimeline: {ref: Finish}
              _attackEquation: {ref: Arena/Boss/Announce}
              idleTime: 1
              laserAttackTime: 1
              groundLevel: -6
              )" + tuning +
                      R"(
        children:
          - name: Eye
            components:
              - EnemyHealth: {type: Shield, destoryOnDie: false, _equationRenderer: {ref: Arena/Boss/Eye/Glyphs}}
              - BossNormalEyeRenderer: {eyes: [{ref: Arena/Boss/Eye/Ball}]}
            children:
              - {name: Ball, components: [{SpriteRenderer: {sprite: patrol/walk_0}}]}
)" + Glyphs("Arena/Boss/Eye/Glyphs") +
                      R"(
          - name: Announce
            components: [{EnemyHealth: {type: Shield, destoryOnDie: false, _equationRenderer: {ref: Arena/Boss/Announce/Glyphs}}}]
            children:
)" + Glyphs("Arena/Boss/Announce/Glyphs") +
                      R"(
          - {name: WeakEye, active: false}
          - {name: SPShield, active: false}
          - {name: Charge, active: false}
  - {name: Finish, active: false}
)");
        boss = Get<L1BossController>("Arena/Boss");
        eye = Get<EnemyHealth>("Arena/Boss/Eye");
        announce = Get<EnemyHealth>("Arena/Boss/Announce");
        animator = Get<engine::AnimationController>("Arena/Boss");
        // A missing object is caught here, before the animator is dereferenced below.
        ASSERT_TRUE(boss && eye && announce && animator);
        // The short graph replaces the one in use after loading, so Intro is played again to start
        // from a state of the new graph. State names the controller asks for have to exist in
        // kBossGraph.
        animator->graph = engine::AnimationGraph::FromText(kBossGraph);
        animator->Play("Intro");
    }

    bool InState(const char* name) { return animator->GetCurrentStateInfo(0).IsName(name); }
    /// A strong blow of the bit that answers the eye's equation (or any bit on its shield).
    void Answer(bool right = true) { eye->TakeHit(eye->Result() == right ? 1 : 0, 5, -10); }
    // Passes 2, which is neither answer bit, with a blow of 10 that matches the eye's full shield,
    // so one call is enough to bring the boss down.
    void BreakShield() { eye->TakeHit(2, 10, -10); }
    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <class F> bool Until(F done, float seconds = 30) {
        // Game time runs at 60 frames a second, so 1.5 seconds allow 90 frames. The condition is
        // tested before each step, so one that already holds costs no frame, and once more after
        // the last step.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // After a hit the eye needs time before it shows the next equation. Answer reads the
    // equation's result, so it should be called when this holds.
    bool Armed() { return eye->isAlive && eye->isShieldOff(); }
    /// Breaks the shield and lands `hits` answers in that weak period.
    void WeakPeriod(int hits) {
        // The shield can be broken while the boss is idle or attacking; a special attack refuses
        // blows, so it has to be waited out first.
        ASSERT_TRUE(Until([&] { return boss->state() == State::Idle || boss->state() == State::Attack; }));
        BreakShield();
        // No frame is run in between: the blow itself changes the state, through the eye's health.
        ASSERT_EQ(boss->state(), State::Weak);
        // The defeat is checked before the state, so the loop stops on the log alone once the boss
        // is beaten. It also stops when the boss leaves the weak state early, so hits is an upper
        // limit, and 0 just breaks the shield and leaves the boss down.
        for (int i = 0; i < hits && !Logged("Boss Defeated!") && boss->state() == State::Weak; ++i) {
            ASSERT_TRUE(Until([&] { return Armed(); }, 2));
            Answer();
        }
    }
};

TEST_F(L1BossTest, TenAnswersDefeatItAtMostThreeAPeriod) {
    Build();
    Frames(1);
    int periods = 0;
    // The limit of 10 periods ends the test with a failed count, not an endless loop, if the
    // defeat never comes.
    while (!Logged("Boss Defeated!") && periods < 10) {
        const int before = boss->hitCount;
        WeakPeriod(5);  // tries five, the boss takes three at most
        ++periods;
        // The count goes 3, 6, 9, and the fourth period needs one answer to reach 10, so the check
        // for three hits must be skipped for it.
        if (Logged("Boss Defeated!")) break;
        EXPECT_EQ(boss->hitCount - before, 3);
        EXPECT_EQ(boss->state(), State::SpecialAttack) << "three answers end the period";
    }
    EXPECT_EQ(periods, 4);  // 3 + 3 + 3 + 1
    EXPECT_TRUE(Logged("Boss Defeated!", engine::LogLevel::Info));
    EXPECT_TRUE(Find("Finish")->activeSelf());
    // Destruction takes effect as a frame runs, so the boss is looked up one frame after the
    // defeat.
    Frames(1);
    EXPECT_EQ(Find("Arena/Boss"), nullptr);
}

TEST_F(L1BossTest, AWrongAnswerEndsThePeriodButKeepsItsHits) {
    Build();
    WeakPeriod(1);
    EXPECT_EQ(boss->hitCount, 1);
    // The first hit used up its equation; the wrong answer needs a second one to be wrong about.
    ASSERT_TRUE(Until([&] { return Armed(); }, 2));
    Answer(false);
    EXPECT_EQ(boss->state(), State::SpecialAttack);
    EXPECT_EQ(boss->hitCount, 1);
    EXPECT_EQ(eye->type, EnemyHealth::EnemyType::Shield);
    EXPECT_EQ(eye->health, 10) << "the shield is back up";
    EXPECT_TRUE(InState("AllClearBlast"));
}

TEST_F(L1BossTest, TheSpecialAttackRefusesEveryBlowAndFiresTheAnnouncedBit) {
    Build("maxRepeatCount: 3");
    WeakPeriod(3);
    ASSERT_EQ(boss->state(), State::SpecialAttack);
    int shots = 0;
    while (boss->state() == State::SpecialAttack) {
        // During a special attack the Idle clip marks the charging before a laser. The wait also
        // ends when the attack does, and as Idle plays then too, the state is checked again before
        // anything is counted.
        ASSERT_TRUE(Until([&] { return InState("Idle") || boss->state() != State::SpecialAttack; }));
        if (boss->state() != State::SpecialAttack) break;
        // Charging: the announcement shows and the eye takes nothing.
        ASSERT_TRUE(announce->isShieldOff());
        // The shield would normally lose 5 to this blow; health still at 10 shows that it was
        // refused.
        eye->TakeHit(1, 5, -10);
        EXPECT_EQ(eye->health, 10);
        EXPECT_TRUE(Find("Arena/Boss/SPShield")->activeSelf());
        Frames(1);
        EXPECT_TRUE(Find("Arena/Boss/Charge")->activeSelf());
        // Read while the announcement is up, because it hides as the laser fires. A true result
        // must be followed by LaserAttack_One, a false one by LaserAttack_Zero.
        const bool bit = announce->Result();
        ASSERT_TRUE(Until([&] { return !InState("Idle"); }, 2));
        EXPECT_TRUE(InState(bit ? "LaserAttack_One" : "LaserAttack_Zero"));
        EXPECT_FALSE(announce->isShieldOff()) << "the announcement hides as the laser fires";
        ++shots;
        // Waits for the laser to end so that the next round does not count the same shot twice.
        ASSERT_TRUE(Until([&] { return !InState("LaserAttack_One") && !InState("LaserAttack_Zero"); }, 2));
    }
    EXPECT_GE(shots, 1);
    EXPECT_LE(shots, 3);
    EXPECT_EQ(boss->state(), State::Idle);
    EXPECT_FALSE(Find("Arena/Boss/SPShield")->activeSelf());
}

TEST_F(L1BossTest, RecoveryPutsTheParentBackWhereItWas) {
    Build();
    WeakPeriod(0);
    // WeakPeriod(0) leaves the boss falling from its parent at (2, 3); groundLevel is -6 in Build.
    ASSERT_TRUE(Until([&] { return boss->transform().position().y <= -6; }, 10)) << "falls to the ground level";
    // A copy of the position, so it still holds the landing place after the recovery starts to
    // move things.
    const engine::Vec3 lying = boss->transform().position();
    ASSERT_TRUE(Until([&] { return Armed(); }, 2));
    Answer(false);
    // The blast plays from the parent's origin, now where the boss lies.
    EXPECT_EQ(Find("Arena")->transform.position().xy(), lying.xy());
    // Long enough for the blast and the way back. The parent must return exactly to (2, 3, 0), or
    // the boss's place would drift with every weak period.
    Seconds(3.1f);
    EXPECT_EQ(Find("Arena")->transform.localPosition, (engine::Vec3{2, 3, 0}));
}

TEST_F(L1BossTest, TheBossGetsUpEvenWhenTheBufferOutlastsTheWeakTime) {
    Build("bufferTime: 2\n              weakTime: 1");
    EXPECT_TRUE(Logged("bufferTime is not shorter than weakTime", engine::LogLevel::Warning));
    WeakPeriod(0);
    // The limit of 1.5 seconds lies between weakTime 1 and bufferTime 2, so the test passes if the
    // weak time alone decides when the boss gets up.
    ASSERT_TRUE(Until([&] { return boss->state() != State::Weak; }, 1.5f));
    EXPECT_EQ(boss->state(), State::SpecialAttack);
}

TEST_F(L1BossTest, TheLastAnswerDefeatsWithoutRaisingTheShieldAgain) {
    // With hitMaxCount at 3, the third answer both fills the period and defeats the boss. The
    // defeat has to win, so the eye stays an equation and no blast plays; both are read before the
    // next frame removes the boss.
    Build("hitMaxCount: 3");
    WeakPeriod(3);
    EXPECT_TRUE(Logged("Boss Defeated!"));
    EXPECT_EQ(eye->type, EnemyHealth::EnemyType::Equation) << "no recovery after the defeat";
    EXPECT_FALSE(InState("AllClearBlast"));
    Frames(1);
    EXPECT_EQ(Find("Arena/Boss"), nullptr);
}

TEST_F(L1BossTest, WritePassesThenReadPassesThenIdle) {
    Build("maxRepeatCount: 2");
    ASSERT_TRUE(Until([&] { return boss->state() == State::Attack; }));
    ASSERT_TRUE(Until([&] { return InState("WriteLR") || InState("WriteRL"); }, 2));
    ASSERT_TRUE(Until([&] { return InState("ReadLR") || InState("ReadRL"); }, 5)) << "reads follow the writes";
    // Every field was set to its rolled polarity, and fields 2 and 3 are opposite.
    const auto& targets = boss->fieldTargets();
    // Stops the test before the list is indexed below if it has the wrong length.
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_NE(targets[2], targets[3]);
    // The target value picks the child: 0 expects Zero to be active, 1 expects One.
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* field = Find("Field" + std::to_string(i));
        EXPECT_EQ(field->children()[static_cast<size_t>(targets[static_cast<size_t>(i)])]->activeSelf(), true);
    }
    ASSERT_TRUE(Until([&] { return boss->state() == State::Idle; }, 5));
    EXPECT_TRUE(Logged("Read done"));
    // The next cycle reads straight away: no blast has cleared the writes.
    ASSERT_TRUE(Until([&] { return boss->state() == State::Attack; }));
    // Skips the states that lead up to a pass, so the first one left is the pass itself. A Write
    // state here would mean the boss had forgotten that its fields are still set.
    ASSERT_TRUE(Until([&] { return !InState("Idle") && !InState("Windup") && !InState("GetDown"); }, 2));
    EXPECT_TRUE(InState("ReadLR") || InState("ReadRL"));
}

TEST_F(L1BossTest, FieldsAreCheckedBeforeTheyAreSet) {
    // No frame is run after this, so the Write clip's events cannot call GenerateTargetFields
    // first, and the calls below come in exactly this order: set too early, generate, then an
    // index past each end.
    Build("", 3);
    EXPECT_TRUE(Logged("needs at least 4 floor fields", engine::LogLevel::Error));
    boss->SetMagneticField(0);
    EXPECT_TRUE(Logged("set before GenerateTargetFields", engine::LogLevel::Error));
    boss->GenerateTargetFields();  // three fields: nothing past the end
    EXPECT_EQ(boss->fieldTargets().size(), 3u);
    boss->SetMagneticField(5);
    EXPECT_TRUE(Logged("Invalid index: 5", engine::LogLevel::Error));
    boss->SetMagneticField(-1);
    EXPECT_TRUE(Logged("Invalid index: -1", engine::LogLevel::Error));
}

TEST_F(L1BossTest, BlastClearsTheFloorAndGivesTheHeroAPolarity) {
    Build();
    boss->GenerateTargetFields();
    // The events of the Write clip are replaced by direct calls, so that each field has a child
    // switched on for the blast to clear.
    for (int i = 0; i < 4; ++i) boss->SetMagneticField(i);
    boss->OnBlast();
    for (int i = 0; i < 4; ++i)
        for (const auto& child : Find("Field" + std::to_string(i))->children()) EXPECT_FALSE(child->activeSelf());
    // The polarity is rolled, so either bit is accepted.
    const int polarity = Get<Player::PlayerMagnetController>("Hero/Magnet")->magnetic;
    EXPECT_TRUE(polarity == 0 || polarity == 1);
}

TEST(L1BossBars, FillsFromTheBossState) {
    struct Case {
        int hits, max;
        float fill;
    };
    // The bar shows the hits still to come: 4 of 10 leaves 6 / 10 = 0.6. A maximum of 0 gives an
    // empty bar instead of a division by zero.
    for (const Case& c : {Case{4, 10, 0.6f}, Case{0, 10, 1.f}, Case{10, 10, 0.f}, Case{1, 0, 0.f}})
        EXPECT_NEAR(L1BossHealthTextController::HealthFill(c.hits, c.max), c.fill, 1e-6f) << c.hits << "/" << c.max;
    struct Shield {
        int health, hp;
        float fill;
    };
    // A full shield fills the image to 0.7384616, not to 1, so half a shield is 0.5 * 0.7384616 =
    // 0.3692308. Negative health and a maximum of 0 both give 0.
    for (const Shield& c :
         {Shield{5, 10, 0.3692308f}, Shield{10, 10, 0.7384616f}, Shield{-2, 10, 0.f}, Shield{5, 0, 0.f}})
        EXPECT_NEAR(L1BossHealthTextController::ShieldFill(c.health, c.hp), c.fill, 1e-6f) << c.health << "/" << c.hp;
}

// Adds nothing to the fixture but a test name of its own. Build is not called here, so the
// inherited pointers stay null.
class L1BossBarsTest : public L1BossTest {};

TEST_F(L1BossBarsTest, BarsSitClearOfWideScreensAndSlideInAfterTheIntro) {
    struct Case {
        int w, h;
        float target, hidden;
    };
    for (const Case& c : {Case{1920, 1080, 0, 72}, Case{2400, 1080, -100, -28}}) {
        // The size has to be set before loading, since the bar's places are already worked out
        // from it when they are read, before the first frame.
        engine::Screen::SetSize(c.w, c.h);
        LoadSceneText(R"(
objects:
  - name: Bars
    components: [{L1BossHealthTextController: {healthBarFrame: {ref: Bars/Frame}}}]
    children: [{name: Frame, components: [UIRect, Image]}]
  - name: Boss
    components: [L1BossController]
)");
        auto* bars = Get<L1BossHealthTextController>("Bars");
        EXPECT_FLOAT_EQ(bars->targetX, c.target);
        EXPECT_FLOAT_EQ(bars->hiddenX, c.hidden);
        EXPECT_FLOAT_EQ(Get<engine::UIRect>("Bars/Frame")->anchoredPosition.x, c.hidden);
        // No intro state to wait for: the boss goes idle and shows its bars, which slide at 100 a second.
        Frames(30);
        // The hidden place is 72 to the right of the target in both cases. Half a second at 100 a
        // second covers 50 of it, and the tolerance of 2 allows for about one frame.
        EXPECT_NEAR(Get<engine::UIRect>("Bars/Frame")->anchoredPosition.x, c.hidden - 50, 2);
        Frames(30);
        // After a full second the bar could have gone 100, so standing exactly on the target shows
        // that it stops there.
        EXPECT_FLOAT_EQ(Get<engine::UIRect>("Bars/Frame")->anchoredPosition.x, c.target);
    }
    // The screen size is static and outlives the scene, so it is set back for the tests that
    // follow.
    engine::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace gctest
