// Equation health: the verdict of every blow, shields breaking into equations, death and revival, and the
// roll that picks each equation.
#include <gtest/gtest.h>

#include "engine/core/Time.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyRenderer.h"
#include "game/enemies/EquationRenderer.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using Type = EnemyHealth::EnemyType;
using Op = EnemyHealth::OperationType;

namespace gctest {

// Companions that record the hooks EnemyHealth calls.
class KnockRecorder : public EnemyController {
public:
    int knocks = 0;
    // Overwritten by each knock, so a test reads it straight after the blow it cares about.
    engine::Vec2 lastDirection;
    void KnockOff(engine::Vec2 direction) override {
        ++knocks;
        lastDirection = direction;
    }
    REFLECT_TYPE(KnockRecorder)
};
// Neither override calls EnemyRenderer's own version, so a blow leaves nothing behind but these
// counts.
class HurtRecorder : public EnemyRenderer {
public:
    int hurts = 0;
    int deaths = 0;
    // Side the corpse would be thrown to: -1 when the killing blow came from the right of the
    // enemy.
    float deadDir = 0;
    void SetHurtTrigger() override { ++hurts; }
    void SetDeadTrigger(float dir) override {
        ++deaths;
        deadDir = dir;
    }
    REFLECT_TYPE(HurtRecorder)
};
REGISTER_COMPONENT(KnockRecorder)
void KnockRecorder::Reflect(engine::TypeBuilder<KnockRecorder>& t) { t.Base<EnemyController>(); }
// A door-like listener that re-raises the shield once and then leaves the wrong-answer list.
class OneShotRearm : public engine::Behaviour {
public:
    // Must be set before the first wrong answer is raised, since Rearm goes through it without a
    // check.
    engine::Ref<EnemyHealth> health;
    int calls = 0;
    // Runs inside the raise it is subscribed to, so the listener list shrinks while EnemyHealth is
    // still working through it. The count goes up first, so it records the call whatever the two
    // calls on health do.
    void Rearm() {
        ++calls;
        health->OnShield();
        health->RemoveWrongAnswerListener(*this, "Rearm");
    }
    REFLECT_TYPE(OneShotRearm)
};
// The operation name given here is the string the tests pass to AddWrongAnswerListener and
// RemoveWrongAnswerListener, so the two must stay the same.
REGISTER_COMPONENT(OneShotRearm)
void OneShotRearm::Reflect(engine::TypeBuilder<OneShotRearm>& t) { t.Operation("Rearm", &OneShotRearm::Rearm); }
REGISTER_COMPONENT(HurtRecorder)
void HurtRecorder::Reflect(engine::TypeBuilder<HurtRecorder>& t) { t.Base<EnemyRenderer>(); }

namespace {

constexpr int kZero = Player::PlayerAttack::kZero;
constexpr int kOne = Player::PlayerAttack::kOne;
constexpr int kNoBit = Player::PlayerAttack::kNoBit;

// An enemy at the origin with recorders, five glyph slots, probes on both event lists, and a blade
// (a trigger child under the object carrying the PlayerAttack) to strike it with.
std::string EnemyScene(const std::string& healthFields) {
    // healthFields is pasted inside the braces of the EnemyHealth map, so it must be
    // comma-separated "key: value" pairs, such as "type: Shield, maxHealth: 5". destoryOnDie is
    // false so that a killed enemy stays in the scene and the tests can still read its health,
    // recorders and glyphs.
    return R"(
objects:
  - name: Enemy
    tag: Enemy
    components:
      - EnemyHealth: {_equationRenderer: {ref: Enemy/Glyphs}, destoryOnDie: false,
          wrongAnsEvent: [{target: {ref: Listeners}, component: Probe, method: Ping}],
          onEnemyDieEvent: [{target: {ref: Listeners/Dead}, component: Probe, method: Ping}], )" +
           healthFields + R"(}
      - KnockRecorder
      - HurtRecorder
    children:
      - name: Glyphs
        position: [0, 1.5]
        components:
          - EquationRenderer:
              spriteRenderers: [{ref: Enemy/Glyphs/S0}, {ref: Enemy/Glyphs/S1}, {ref: Enemy/Glyphs/S2},
                                {ref: Enemy/Glyphs/S3}, {ref: Enemy/Glyphs/S4}]
        children:
          - {name: S0, position: [0, 0.2], components: [SpriteRenderer]}
          - {name: S1, position: [0, 0.2], components: [SpriteRenderer]}
          - {name: S2, position: [0, 0.2], components: [SpriteRenderer]}
          - {name: S3, position: [0, 0.2], components: [SpriteRenderer]}
          - {name: S4, position: [0, 0.2], components: [SpriteRenderer]}
  - name: Listeners
    components: [{Probe: {label: wrong}}]
    children:
      - {name: Dead, components: [{Probe: {label: dead}}]}
  - name: Blade
    position: [-3, 0]
    components: [PlayerAttack]
    children:
      - name: Edge
        components: [{BoxCollider: {size: [1, 1], isTrigger: true}}]
)";
}

// Holds raw pointers into the scene that Load builds. They are null until Load has run, so every
// test here either calls it first or loads its own scene and sets health itself.
class EnemyHealthTest : public EngineFixture {
protected:
    EnemyHealth* health = nullptr;
    KnockRecorder* controller = nullptr;
    HurtRecorder* renderer = nullptr;
    Probe* wrongProbe = nullptr;
    Probe* deadProbe = nullptr;

    void Load(const std::string& healthFields) {
        LoadSceneText(EnemyScene(healthFields));
        health = Get<EnemyHealth>("Enemy");
        controller = Get<KnockRecorder>("Enemy");
        renderer = Get<HurtRecorder>("Enemy");
        wrongProbe = Get<Probe>("Listeners");
        deadProbe = Get<Probe>("Listeners/Dead");
        // A failed ASSERT in a void helper returns only from the helper, not from the test that
        // called it, though the test is still marked as failed.
        ASSERT_TRUE(health && controller && renderer && wrongProbe && deadProbe);
    }
    /// Strikes the enemy with the blade from world x `fromX`, through the trigger handler.
    void Hit(int category, int damage, float fromX = -3) {
        // The handler is called directly, so the verdict depends only on the values set here and
        // not on the colliders really overlapping. Position has to be set before the call because
        // the knock direction is taken from it: fromX 2 pushes the enemy towards -1.
        engine::SceneObject* blade = Find("Blade");
        auto* attack = blade->GetComponent<Player::PlayerAttack>();
        attack->AttackCategory = category;
        attack->AttackDamage = damage;
        blade->transform.SetPosition(engine::Vec2{fromX, 0});
        ++rt().clock().fixedStepCount;  // each blow lands in a physics step of its own, as in play
        health->OnTriggerEnter(*Find("Blade/Edge")->GetComponent<engine::Collider>());
    }
    /// Re-rolls until the equation on show answers to `bit` (the roll is random; a few tries always do).
    void ShowEquationWithResult(bool bit) {
        // Each OffShield call rolls a new equation, and the loop stops as soon as the answer
        // matches. If Result() already equals the bit, nothing is rolled and the shield state is
        // left alone.
        for (int i = 0; i < 100 && health->Result() != bit; ++i) health->OffShield();
        // Catches the case where Result() matched before any roll while the shield was still up.
        // Callers starting from a raised shield should call OffShield first.
        ASSERT_TRUE(health->isShieldOff());
        ASSERT_EQ(health->Result(), bit);
    }
    // Counts only the listener wired in the scene data. Listeners added at run time keep their own
    // counts.
    int wrongs() const { return wrongProbe->pings; }
};

// ---------------------------------------------------------------- the verdict table

enum class Verdict { Right, Wrong, Damage };

// One row of the table: an enemy type and state, the bit the blow carries, and what must come of
// it.
struct VerdictCase {
    const char* name;
    Type type;
    int showResult;  // -1: shield up; 0 or 1: an equation answered by that bit is on show
    int category;
    Verdict expected;
};

// GoogleTest finds this by overload and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

// EnemyHealthTest is a plain fixture, so the parameter interface is mixed in here to make it
// usable with TEST_P.
class VerdictTable : public EnemyHealthTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTable, JudgesTheBlow) {
    const VerdictCase& c = GetParam();
    // Indexed by the numeric value of EnemyType, so the order must match the enumerators. A type
    // added or moved there needs the same change here, or the rows will load the wrong enemy.
    const char* names[] = {"Shield", "Equation", "ShieldAndEquation", "ZeroShield", "OneShield"};
    Load(std::string("type: ") + names[static_cast<int>(c.type)]);
    if (c.showResult >= 0) ShowEquationWithResult(c.showResult == 1);
    // Taken before the blow because the equation is random: the Wrong branch can only compare with
    // what was on show, not with a fixed operation.
    const bool wasShown = health->isShieldOff();
    const Op op = health->operation();
    const int before = health->CurrentHealth();

    // Damage 4 suits all three verdicts. It is the least the tests show killing on a right answer,
    // and it leaves a shield of the default health 5 standing at 1, so a Damage row can still
    // expect the enemy to be alive.
    Hit(c.category, 4);

    switch (c.expected) {
        case Verdict::Right:
            EXPECT_FALSE(health->IsAlive());
            EXPECT_EQ(deadProbe->pings, 1);
            EXPECT_EQ(wrongs(), 0);
            break;
        // A wrong answer raises the event and changes nothing else: health, knocks, shield state
        // and equation must all be as they were.
        case Verdict::Wrong:
            EXPECT_TRUE(health->IsAlive());
            EXPECT_EQ(wrongs(), 1);
            EXPECT_EQ(health->CurrentHealth(), before);
            EXPECT_EQ(controller->knocks, 0);
            EXPECT_EQ(health->isShieldOff(), wasShown);
            EXPECT_EQ(health->operation(), op);  // a wrong answer never re-rolls
            break;
        case Verdict::Damage:
            EXPECT_TRUE(health->IsAlive());
            EXPECT_EQ(health->CurrentHealth(), before - 4);
            EXPECT_EQ(controller->knocks, 1);
            EXPECT_EQ(renderer->hurts, 1);
            EXPECT_EQ(wrongs(), 0);
            break;
    }
}

// A blow with no bit is judged differently by state: an equation takes it as a wrong answer, while
// every shield type takes it as plain damage. ZeroShield and OneShield turn away only the opposite
// bit. GoogleTest needs the case names to be unique and made of letters, digits and underscores,
// as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    EnemyHealth, VerdictTable,
    ::testing::Values(VerdictCase{"ResultZero_BitZero", Type::Equation, 0, kZero, Verdict::Right},
                      VerdictCase{"ResultZero_BitOne", Type::Equation, 0, kOne, Verdict::Wrong},
                      VerdictCase{"ResultZero_NoBit", Type::Equation, 0, kNoBit, Verdict::Wrong},
                      VerdictCase{"ResultOne_BitZero", Type::Equation, 1, kZero, Verdict::Wrong},
                      VerdictCase{"ResultOne_BitOne", Type::Equation, 1, kOne, Verdict::Right},
                      VerdictCase{"ResultOne_NoBit", Type::Equation, 1, kNoBit, Verdict::Wrong},
                      VerdictCase{"Shield_BitZero", Type::Shield, -1, kZero, Verdict::Damage},
                      VerdictCase{"Shield_BitOne", Type::Shield, -1, kOne, Verdict::Damage},
                      VerdictCase{"Shield_NoBit", Type::Shield, -1, kNoBit, Verdict::Damage},
                      VerdictCase{"ShieldAndEquation_BitZero", Type::ShieldAndEquation, -1, kZero, Verdict::Damage},
                      VerdictCase{"ShieldAndEquation_BitOne", Type::ShieldAndEquation, -1, kOne, Verdict::Damage},
                      VerdictCase{"ShieldAndEquation_NoBit", Type::ShieldAndEquation, -1, kNoBit, Verdict::Damage},
                      VerdictCase{"ZeroShield_BitZero", Type::ZeroShield, -1, kZero, Verdict::Damage},
                      VerdictCase{"ZeroShield_BitOne", Type::ZeroShield, -1, kOne, Verdict::Wrong},
                      VerdictCase{"ZeroShield_NoBit", Type::ZeroShield, -1, kNoBit, Verdict::Damage},
                      VerdictCase{"OneShield_BitZero", Type::OneShield, -1, kZero, Verdict::Wrong},
                      VerdictCase{"OneShield_BitOne", Type::OneShield, -1, kOne, Verdict::Damage},
                      VerdictCase{"OneShield_NoBit", Type::OneShield, -1, kNoBit, Verdict::Damage}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- blows on an equation and a shield

TEST_F(EnemyHealthTest, RightAnswerNeedsDamageFourToKill) {
    Load("type: Equation");
    ShowEquationWithResult(true);
    // The right bit with too little damage is neither a kill nor a wrong answer. The equation
    // stays up, which lets the next blow use the same bit.
    Hit(kOne, 3);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(health->isShieldOff());
    EXPECT_EQ(wrongs(), 0);

    Hit(kOne, 4);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(renderer->deaths, 1);
    // Death must also clear the equation, so all five glyph slots are checked.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Find("Enemy/Glyphs/S" + std::to_string(i))->GetComponent<engine::SpriteRenderer>()->enabled());
}

TEST_F(EnemyHealthTest, ShieldAndEquationBreaksIntoAnEquationBelowZero) {
    Load("type: ShieldAndEquation, maxHealth: 5");
    EXPECT_FALSE(health->isShieldOff());
    // The shield takes either bit. Health goes 5 - 3 = 2, then 2 - 3 = -1, and the second blow
    // opens the equation instead of killing.
    Hit(kZero, 3);
    Hit(kOne, 3);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(health->isShieldOff());
    EXPECT_EQ(health->CurrentHealth(), -1);  // the spent shield is kept while the equation shows
    EXPECT_EQ(controller->knocks, 2);
    EXPECT_EQ(renderer->deaths, 0);
}

TEST_F(EnemyHealthTest, PlainShieldDiesWhenItRunsOut) {
    Load("type: Shield, maxHealth: 5");
    // Same numbers as the ShieldAndEquation case, 5 to 2 to -1, but a plain Shield has no equation
    // to fall back on, so running out means death.
    Hit(kZero, 3, -3);
    Hit(kOne, 3, 2);  // the killing blow comes from the right
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(deadProbe->pings, 1);
    // The blow came from x 2 and the enemy stands at 0, so both the death direction and the last
    // knock point to -1. The knock is therefore given on the killing blow as well.
    EXPECT_FLOAT_EQ(renderer->deadDir, -1.f);
    EXPECT_EQ(controller->lastDirection, (engine::Vec2{-1, 1}));
}

TEST_F(EnemyHealthTest, KnockOffPointsAwayFromTheAttackAndUp) {
    Load("type: Shield, maxHealth: 50");
    Hit(kZero, 1, -2);
    EXPECT_EQ(controller->lastDirection, (engine::Vec2{1, 1}));
    Hit(kZero, 1, 2);
    EXPECT_EQ(controller->lastDirection, (engine::Vec2{-1, 1}));
    Hit(kZero, 1, 0);  // level with the enemy counts as from the left
    EXPECT_EQ(controller->lastDirection, (engine::Vec2{1, 1}));
}

TEST_F(EnemyHealthTest, ZeroShieldWrongAnswersLeaveItWhole) {
    Load("type: ZeroShield, maxHealth: 5");
    // Damage 10 is twice the health, so a single wrong answer that got through would kill and fail
    // the checks below.
    Hit(kOne, 10);
    Hit(kOne, 10);
    EXPECT_EQ(wrongs(), 2);  // once per wrong answer
    EXPECT_EQ(health->CurrentHealth(), 5);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(renderer->hurts, 0);
    // Takes 5 down to exactly 0, which shows that zero already counts as spent and health need not
    // go below it.
    Hit(kZero, 5);
    EXPECT_FALSE(health->IsAlive());
}

TEST_F(EnemyHealthTest, InvincibleRefusesShieldHitsButNotAnswers) {
    Load("type: ZeroShield, isInvincible: true");
    // The matching bit passes the ZeroShield check, so it is isInvincible that turns this blow
    // away, without a knock.
    Hit(kZero, 10);
    EXPECT_EQ(health->CurrentHealth(), 5);
    EXPECT_EQ(controller->knocks, 0);
    EXPECT_TRUE(Logged("Enemy is not killed by non-charged attack", engine::LogLevel::Info));
    Hit(kOne, 10);
    EXPECT_EQ(wrongs(), 1);  // the bit check comes before the refusal

    // Result() may already equal the wanted bit while the shield is up, and ShowEquationWithResult
    // would then roll nothing. Dropping the shield first guarantees an equation on show.
    health->OffShield();
    ShowEquationWithResult(false);
    Hit(kZero, 4);
    EXPECT_FALSE(health->IsAlive());
}

TEST_F(EnemyHealthTest, OnlyChargeCanKillRefusesDamageTwoOrLess) {
    Load("type: Shield, onlyChargeCanKill: true");
    // The limit lies between 2 and 3: damage 2 is refused and health stays 5, damage 3 goes
    // through and leaves 5 - 3 = 2.
    Hit(kZero, 2);
    EXPECT_EQ(health->CurrentHealth(), 5);
    Hit(kZero, 3);
    EXPECT_EQ(health->CurrentHealth(), 2);
}

TEST_F(EnemyHealthTest, IgnoresRootCollidersAndObjectsWithoutAttack) {
    Load("type: Shield");
    // Each object meets only one of the two conditions for a blow. Stray has a PlayerAttack but
    // its collider has no parent; Child has a parent, but that parent carries no PlayerAttack.
    engine::SceneObject* stray = rt().CreateObject("Stray");
    stray->AddComponent<Player::PlayerAttack>();
    auto* rootCollider = stray->AddComponent<engine::BoxCollider>();
    health->OnTriggerEnter(*rootCollider);  // the hero's own body: no parent, not a blade
    engine::SceneObject* plain = rt().CreateObject("Plain");
    engine::SceneObject* child = rt().CreateObject("Child", plain);
    health->OnTriggerEnter(*child->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(health->CurrentHealth(), 5);
    EXPECT_EQ(controller->knocks, 0);
}

// ---------------------------------------------------------------- death and revival

TEST_F(EnemyHealthTest, DeadEnemiesIgnoreBlowsAndDieOnce) {
    Load("type: Shield, maxHealth: 1");
    int raised = 0;
    health->OnEnemyDie.Subscribe([&] { ++raised; });
    Hit(kZero, 1);
    Hit(kZero, 1);
    // Dropping the shield of a dead enemy must not open it to a new fight: the strong blow that
    // follows adds no knock and no second death.
    health->OffShield();
    Hit(kOne, 9);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(deadProbe->pings, 1);
    EXPECT_EQ(controller->knocks, 1);
    EXPECT_FALSE(health->IsAlive());  // OffShield does not revive
}

TEST_F(EnemyHealthTest, OnEnemyDieRunsBeforeTheEventList) {
    Load("type: Shield, maxHealth: 1");
    // Starts at -1 so that a subscriber that never ran cannot be mistaken for one that ran and saw
    // 0 pings.
    int pingsSeen = -1;
    health->OnEnemyDie.Subscribe([&] { pingsSeen = deadProbe->pings; });
    Hit(kZero, 1);
    EXPECT_EQ(pingsSeen, 0);
    EXPECT_EQ(deadProbe->pings, 1);
}

TEST_F(EnemyHealthTest, ResetRevivesByType) {
    Load("type: Shield, maxHealth: 3");
    Hit(kZero, 3);
    ASSERT_FALSE(health->IsAlive());
    health->Reset();
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_FALSE(health->isShieldOff());

    health->SetType(Type::Equation);
    ShowEquationWithResult(true);
    Hit(kOne, 4);
    ASSERT_FALSE(health->IsAlive());
    // Fixes the random draws made by Reset, so this part of the test gives the same equation on
    // each run.
    engine::Random::Seed(42);
    health->Reset();
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(health->isShieldOff());
    auto* slot4 = Find("Enemy/Glyphs/S4")->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(slot4->enabled());  // the fresh equation is on show again
}

TEST_F(EnemyHealthTest, DestroyOnDieDropsTheAttackStopsTheControllerAndDestroysLater) {
    // Has a scene of its own because EnemyScene turns destoryOnDie off, and here the default must
    // apply. The blade keeps the default values of PlayerAttack, and maxHealth 1 makes its single
    // blow fatal. There is no EnemyRenderer either, so death has to work without one.
    LoadSceneText(R"(
objects:
  - name: Enemy
    components:
      - EnemyHealth: {type: Shield, maxHealth: 1, destroyDelay: 0.5}
      - KnockRecorder
      - EnemyAttack: {AttackDamage: 10}
  - name: Blade
    position: [-1, 0]
    components: [PlayerAttack]
    children: [{name: Edge, components: [{BoxCollider: {isTrigger: true}}]}]
)");
    health = Get<EnemyHealth>("Enemy");
    health->OnTriggerEnter(*Find("Blade/Edge")->GetComponent<engine::Collider>());
    EXPECT_FALSE(health->IsAlive());
    // The controller is off as soon as the blow returns, while the EnemyAttack is only checked
    // after a frame has passed.
    EXPECT_FALSE(Get<KnockRecorder>("Enemy")->enabled());
    Frames(1);
    EXPECT_EQ(Get<EnemyAttack>("Enemy"), nullptr);
    ASSERT_NE(Find("Enemy"), nullptr);
    // The enemy is still there one frame after death. The full destroyDelay of 0.5 s has to run,
    // and the extra frame leaves room for the removal itself to take effect.
    Seconds(0.5f);
    Frames(1);
    EXPECT_EQ(Find("Enemy"), nullptr);
}

// ---------------------------------------------------------------- the roll

TEST_F(EnemyHealthTest, XorOnlyRollsGiveXorOfTheOperands) {
    Load("type: Equation, allowNOT: false, allowAND: false, allowOR: false");
    // Marks which operand pairs have come up. With even draws, the chance that 64 rolls miss one
    // of the four pairs is about 4 * (3/4)^64, or 4 in 100 million.
    bool seen[2][2] = {};
    for (int i = 0; i < 64; ++i) {
        health->OffShield();
        ASSERT_EQ(health->operation(), Op::XOR);
        bool a = health->firstNumber(), b = health->secondNumber();
        EXPECT_EQ(health->Result(), a != b) << a << " XOR " << b;
        seen[a][b] = true;
    }
    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
}

TEST_F(EnemyHealthTest, NotAnswersToTheOppositeOfTheSecondNumber) {
    Load("type: Equation, allowAND: false, allowOR: false, allowXOR: false");
    for (int i = 0; i < 32; ++i) {
        health->OffShield();
        ASSERT_EQ(health->operation(), Op::NOT);
        // NOT ignores the first number, though one is still drawn: with second number 0 the answer
        // is 1, whatever the first is.
        EXPECT_EQ(health->Result(), !health->secondNumber());
    }
}

TEST_F(EnemyHealthTest, SeededRollsRepeat) {
    Load("type: Equation");
    // Writes each roll as three digits and a space: "310 " is operation value 3, first number 1,
    // second number 0. The seed is set inside, after Load, because an Equation enemy already rolls
    // once when it wakes, and so that both calls start from the same state.
    auto rollSequence = [&] {
        std::string s;
        engine::Random::Seed(7);
        for (int i = 0; i < 20; ++i) {
            health->OffShield();
            s += std::to_string(static_cast<int>(health->operation())) + (health->firstNumber() ? "1" : "0") +
                 (health->secondNumber() ? "1" : "0") + " ";
        }
        return s;
    };
    const std::string first = rollSequence();
    EXPECT_EQ(first, rollSequence());
    // Three draws per roll in a fixed order: the same seed gives the same first roll by hand.
    engine::Random::Seed(7);
    // The order of these draws is what is being tested: operation, first number, second number.
    // Adding, dropping or swapping a draw in the roll changes every seeded sequence. The drawn
    // number can be compared with the enum value directly because all four operations are allowed
    // here.
    const int op = engine::Random::Range(0, 4);
    const bool a = engine::Random::Range(0, 2) == 1;
    const bool b = engine::Random::Range(0, 2) == 1;
    EXPECT_EQ(first.substr(0, 3), std::to_string(op) + (a ? "1" : "0") + (b ? "1" : "0"));
}

TEST_F(EnemyHealthTest, NoAllowedOperationFallsBackToAllFourAndWarns) {
    // The enemy starts behind a shield, so the operations recorded below come from the OffShield
    // calls in the loop.
    Load("type: Shield, allowNOT: false, allowAND: false, allowOR: false, allowXOR: false");
    bool seen[4] = {};
    for (int i = 0; i < 64; ++i) {
        health->OffShield();
        seen[static_cast<int>(health->operation())] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_TRUE(Logged("no operation is allowed", engine::LogLevel::Warning));
    ShowEquationWithResult(true);
    Hit(kOne, 4);
    EXPECT_FALSE(health->IsAlive());  // still answerable
}

TEST_F(EnemyHealthTest, MissingEquationRendererKeepsTheShieldUp) {
    // This enemy has no equation renderer at all. Health goes 2 - 3 = -1, the point where the
    // shield would normally break into an equation. With nothing to show one, the enemy logs an
    // error and stays alive with its shield up and its health spent.
    LoadSceneText(R"(
objects:
  - name: Enemy
    components: [{EnemyHealth: {type: ShieldAndEquation, maxHealth: 2, destoryOnDie: false}}]
  - name: Blade
    position: [-1, 0]
    components: [PlayerAttack]
    children: [{name: Edge, components: [{BoxCollider: {isTrigger: true}}]}]
)");
    health = Get<EnemyHealth>("Enemy");
    auto* attack = Get<Player::PlayerAttack>("Blade");
    // AttackCategory can stay at its default, since a ShieldAndEquation shield takes damage from
    // every category.
    attack->AttackDamage = 3;
    health->OnTriggerEnter(*Find("Blade/Edge")->GetComponent<engine::Collider>());
    EXPECT_TRUE(Logged("EquationRenderer is null", engine::LogLevel::Error));
    EXPECT_TRUE(health->IsAlive());
    EXPECT_FALSE(health->isShieldOff());
    EXPECT_EQ(health->CurrentHealth(), -1);
}

TEST_F(EnemyHealthTest, EquationEnemyWakesWithAnEquationOnShow) {
    Load("type: Equation");
    EXPECT_TRUE(health->isShieldOff());
    auto* slot0 = Find("Enemy/Glyphs/S0")->GetComponent<engine::SpriteRenderer>();
    // NOT uses only the second number, so slot S0 stays dark for it and is lit for the other three
    // operations. Comparing with the rolled operation keeps the check valid for any roll.
    EXPECT_EQ(slot0->enabled(), health->operation() != Op::NOT);
}

// ---------------------------------------------------------------- run-time wrong-answer listeners

TEST_F(EnemyHealthTest, RunTimeListenersMayLeaveWhileTheWrongAnswerIsRaised) {
    // A ZeroShield takes no damage from kOne, so the same wrong answer can be raised again and
    // again on one enemy.
    Load("type: ZeroShield");
    engine::SceneObject* door = rt().CreateObject("Door");
    auto* rearm = door->AddComponent<OneShotRearm>();
    rearm->health = health;
    auto* probe = door->AddComponent<Probe>();
    // Order matters: rearm is added before probe, so when it removes itself during the raise, a
    // loop that lost its place would pass over probe.
    ASSERT_TRUE(health->AddWrongAnswerListener(*rearm, "Rearm"));
    ASSERT_TRUE(health->AddWrongAnswerListener(*probe, "Ping"));
    // Refused listeners must not join the list, or the ping count below would be off.
    EXPECT_FALSE(health->AddWrongAnswerListener(*probe, "Nope"));
    EXPECT_FALSE(health->AddWrongAnswerListener(*probe, "Add"));  // needs an argument

    Hit(kOne, 1);
    Hit(kOne, 1);
    EXPECT_EQ(rearm->calls, 1);  // left the list inside the first raise
    EXPECT_EQ(probe->pings, 2);  // the listener after it was not skipped
    EXPECT_EQ(wrongs(), 2);      // the listener wired in data runs too

    // Removal reports whether the listener was found: true the first time, false once it has gone.
    // The blow after it confirms that probe stays at 2 pings.
    EXPECT_TRUE(health->RemoveWrongAnswerListener(*probe, "Ping"));
    EXPECT_FALSE(health->RemoveWrongAnswerListener(*probe, "Ping"));
    Hit(kOne, 1);
    EXPECT_EQ(probe->pings, 2);
}

}  // namespace
}  // namespace gctest
