// The shield brute: breaking its shield collapses it without a corpse and shows a charged-only equation
// half a second later; a right answer within the window kills it for good; a wrong answer or the time
// running out restores its shield, with blows during "Recover" only blocked; a wrong answer in the buffer
// keeps the equation away; a blow mid-strike does not knock it back; it goes home on x alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "EnemyYard.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/Body.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/SpecialEnemyController.h"
#include "game/enemies/SpecialEnemyRenderer.h"

namespace gctest {
namespace {

using State = SpecialEnemyController::SpecialEnemyState;
using Type = EnemyHealth::EnemyType;
constexpr int kZero = Player::PlayerAttack::kZero;
constexpr int kOne = Player::PlayerAttack::kOne;

class ShieldBruteTest : public EnemyYard {
protected:
    SpecialEnemyController* special = nullptr;
    EnemyHealth* health = nullptr;
    SpecialEnemyRenderer* renderer = nullptr;

    /// The shield brute at (0, y) with the hero at heroX (far by default: it stays where it is).
    void Place(float heroX = 30, float y = 1) {
        Yard(heroX,
             "  - {template: enemies/ShieldBrute, name: ShieldBrute, position: [0, " + std::to_string(y) + "]}\n");
        special = Get<SpecialEnemyController>("ShieldBrute");
        health = Get<EnemyHealth>("ShieldBrute");
        renderer = Get<SpecialEnemyRenderer>("ShieldBrute");
        ASSERT_TRUE(special && health && renderer);
        Frames(1);
    }
    /// A blow from the left of the enemy.
    void Hit(int bit, int damage) { health->TakeHit(bit, damage, -1); }
    void Break() {
        Hit(kZero, health->maxHealth);
        ASSERT_EQ(special->state, State::Break);
    }
    int Played(const std::string& clip) const {
        return static_cast<int>(
            std::count_if(sounds().begin(), sounds().end(), [&](auto& s) { return s.clip == clip; }));
    }
    void ExpectRecovered() {
        EXPECT_EQ(special->deathCount, 0);
        EXPECT_EQ(special->state, State::Attack);
        EXPECT_EQ(health->type, Type::Shield);
        EXPECT_TRUE(health->IsAlive());
        EXPECT_FALSE(health->isShieldOff());
        EXPECT_EQ(health->CurrentHealth(), health->maxHealth);
        EXPECT_FALSE(health->destoryOnDie);
        EXPECT_TRUE(health->wrongAnsEvent.entries.empty());
        EXPECT_TRUE(renderer->isRecovering());
        EXPECT_EQ(renderer->deathEffect, nullptr);
    }
};

TEST_F(ShieldBruteTest, BreakingTheShieldLeavesNoCorpseAndShowsAChargedOnlyEquationAfterTheBuffer) {
    Place();
    Break();
    Frames(1);
    EXPECT_EQ(CountNamed("ShieldBruteCorpse"), 0);
    EXPECT_NE(Find("ShieldBrute"), nullptr);
    EXPECT_FALSE(Find("ShieldBrute/Shield")->activeSelf());  // the break clip hides the bubble
    EXPECT_EQ(Played("sfx/elite_break"), 1);
    Seconds(0.45f);
    EXPECT_FALSE(health->IsAlive());  // dead to hits through the buffer
    EXPECT_FALSE(health->isShieldOff());
    Seconds(0.1f);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(health->isShieldOff());
    EXPECT_TRUE(health->onlyChargeCanKill);
    EXPECT_EQ(special->state, State::Break);
    EXPECT_EQ(Get<engine::Body>("ShieldBrute")->velocity().x, 0.f);
}

TEST_F(ShieldBruteTest, ARightChargedAnswerInTheWindowKillsItForGood) {
    Place();
    Break();
    Seconds(3.4f);  // 3.5 s after the break: the window closes at 4
    ASSERT_TRUE(health->isShieldOff());
    const int right = health->Result() ? kOne : kZero;
    Hit(right, 3);  // an uncharged right answer is only blocked
    EXPECT_TRUE(health->IsAlive());
    Hit(right, 4);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(special->deathCount, 2);
    // The corpse flies towards the blow (from the left: to the left).
    engine::SceneObject* corpse = Find("ShieldBruteCorpse");
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->transform.localScale.x, -1.f);
    Seconds(1);  // past the end of the window: the timer stopped with the death
    EXPECT_EQ(Find("ShieldBrute"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ShieldBruteTest, AWrongAnswerOrTheTimeRunningOutBringsItBack) {
    for (bool wrong : {true, false}) {
        SCOPED_TRACE(wrong ? "wrong answer" : "time out");
        Place();
        Break();
        Seconds(1);
        ASSERT_TRUE(health->isShieldOff());
        if (wrong) {
            Hit(health->Result() ? kZero : kOne, 4);
        } else {
            Seconds(2.9f);
            EXPECT_EQ(special->deathCount, 1);  // the equation still waits at 3.9 s
            Seconds(0.15f);
        }
        ExpectRecovered();
        // No wrong answer can reach it again: a later blow is a plain shield hit (or blocked while it rises).
        Seconds(2);
        EXPECT_EQ(special->deathCount, 0);
        EXPECT_FALSE(health->isShieldOff());
    }
}

TEST_F(ShieldBruteTest, BlowsDuringRecoverAreOnlyBlocked) {
    Place();
    Break();
    Seconds(1);
    Hit(health->Result() ? kZero : kOne, 4);
    Frames(1);  // its physics step reads the recovery into the health
    ASSERT_TRUE(renderer->isRecovering());
    const int hits = Played("sfx/shield_hit"), blocked = Played("sfx/blocked");
    Hit(kZero, 2);
    Hit(kOne, 5);
    EXPECT_EQ(health->CurrentHealth(), health->maxHealth);
    EXPECT_EQ(Played("sfx/shield_hit"), hits);
    EXPECT_EQ(Played("sfx/blocked"), blocked + 2);
    Seconds(1.1f);  // the recovery is over: the shield takes blows again
    ASSERT_FALSE(renderer->isRecovering());
    Hit(kZero, 2);
    EXPECT_EQ(health->CurrentHealth(), health->maxHealth - 2);
}

TEST_F(ShieldBruteTest, AWrongAnswerInTheBufferKeepsTheEquationAway) {
    Place();
    Break();
    Seconds(0.2f);
    special->OnWrong();  // recovered before the equation ever showed
    Seconds(1);
    EXPECT_FALSE(health->isShieldOff());
    EXPECT_EQ(health->type, Type::Shield);
    EXPECT_FALSE(health->onlyChargeCanKill);
    EXPECT_TRUE(health->wrongAnsEvent.entries.empty());
}

TEST_F(ShieldBruteTest, ChasesStrikesAndStandsItsGroundMidStrike) {
    Place(5);
    float closest = 99;
    for (int i = 0; i < 240 && !renderer->isAttacking(); ++i) {
        Frames(1);
        MoveHero(5);
        closest = std::min(closest, 5 - special->transform().position().x);
    }
    ASSERT_TRUE(renderer->isAttacking());
    EXPECT_EQ(special->facingDirection, 1.f);
    // Its reach is 1 between the boxes (0.75 + 0.4 from the origins): it stopped within it, not on the hero.
    EXPECT_LE(closest, 0.75f + 0.4f + 1.f + 0.05f);
    EXPECT_GT(closest, 0.75f + 0.4f);
    const int before = health->CurrentHealth();
    Hit(kZero, 1);
    EXPECT_EQ(health->CurrentHealth(), before - 1);
    EXPECT_FALSE(special->IsHurt());
    EXPECT_EQ(Get<engine::Body>("ShieldBrute")->velocity().x, 0.f);
}

TEST_F(ShieldBruteTest, GoesHomeOnXEvenWhenPlacedAboveTheFloor) {
    Place(4, 3);  // it drops 2 units to the floor: its start point stays in the air
    Seconds(1.5f);
    ASSERT_EQ(special->state, State::Move);
    MoveHero(-30);  // gone from its range
    Seconds(4);
    EXPECT_EQ(special->state, State::Idle);
    EXPECT_NEAR(special->transform().position().x, 0.f, 0.15f);
}

TEST_F(ShieldBruteTest, StandsStillFiveSecondsAfterTheHeroDied) {
    Place(4);
    Seconds(0.5f);
    KillHero();
    EXPECT_EQ(special->state, State::Idle);
    EXPECT_GT(special->timeCounter, 4.5f);
}

}  // namespace
}  // namespace gctest
