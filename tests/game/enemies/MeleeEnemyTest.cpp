// The melee walker: it strikes only with the hero within reach of its box, strikes again after two thirds
// of a second while the hero stays, its strike box hurts a hero its body does not touch, a knock-off turns
// it to face the attacker, a dead walker strikes no more, and without a hero it walks and pauses.
#include <gtest/gtest.h>

#include "EnemyYard.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/MeleeEnemyController.h"
#include "game/enemies/MeleeEnemyRenderer.h"

namespace gctest {
namespace {

using State = MeleeEnemyController::MeleeEnemyState;

class MeleeTest : public EnemyYard {
protected:
    MeleeEnemyController* walker = nullptr;
    /// The walker at x 0 standing still (moveSpeed 0, so only its strikes move anything) and the hero with
    /// `gap` world units between their boxes, to its right.
    void Place(float gap, const std::string& fields = "moveSpeed: 0") {
        // The walker's box is 1.2 wide around its origin, the hero's 0.8.
        Yard(0.6f + gap + 0.4f,
             "  - {template: enemies/MeleeShield, name: Walker, position: [0, 1], set: {" + SetFields(fields) + "}}\n");
        walker = Get<MeleeEnemyController>("Walker");
        ASSERT_NE(walker, nullptr);
    }
    static std::string SetFields(const std::string& fields) {
        // "a: 1, b: 2" -> "MeleeEnemyController.a: 1, MeleeEnemyController.b: 2"
        std::string out, rest = fields;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            std::string one = rest.substr(0, comma);
            while (!one.empty() && one.front() == ' ') one.erase(0, 1);
            out += (out.empty() ? "" : ", ") + std::string("MeleeEnemyController.") + one;
            rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        }
        return out;
    }
    /// Counts the strikes started over `seconds`; with holdHero the hero is put back after every step
    /// (a strike's blow would knock it out of reach).
    int Strikes(float seconds, bool holdHero = false) {
        const engine::Vec3 heroAt = hero->transform.position();
        int strikes = 0;
        // A strike that follows one at once passes through Walk inside one step: count the timer's restarts.
        float last = walker->state == State::Attack ? walker->timeCounter : -1;
        const int steps = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            if (holdHero) MoveHero(heroAt.x, heroAt.y);
            const float now = walker->state == State::Attack ? walker->timeCounter : -1;
            if (now > last) ++strikes;
            last = now;
        }
        return strikes;
    }
};

TEST_F(MeleeTest, StrikesOnlyWithTheHeroWithinReachOfItsBox) {
    struct Case {
        float gap;
        int strikes;
    };
    // Origins 1.6 apart touch already; a reach of 1 between the boxes is what the player sees.
    for (const Case& c : {Case{0.3f, 1}, Case{0.95f, 1}, Case{1.1f, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.gap);
        Place(c.gap);
        EXPECT_EQ(Strikes(0.5f), c.strikes);
        if (c.strikes) {
            EXPECT_EQ(walker->facingDirection, 1.f);
        }
    }
}

TEST_F(MeleeTest, StrikesAgainEveryTwoThirdsOfASecondWhileTheHeroStays) {
    Place(0.5f);
    EXPECT_EQ(Strikes(2.1f, true), 4);  // at 0, 2/3, 4/3 and 2 s
}

TEST_F(MeleeTest, ItsStrikeHurtsAHeroItsBodyDoesNotTouch) {
    Place(0.6f);
    const int full = heroHealth->Health();
    Seconds(0.6f);
    EXPECT_EQ(heroHealth->Health(), full - 10);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MeleeTest, AKnockOffTurnsItToFaceTheAttacker) {
    struct Case {
        float fromX;
        float facing;
    };
    for (const Case& c : {Case{-1, 1}, Case{1, -1}}) {
        SCOPED_TRACE(c.fromX);
        Place(12);
        walker->facingDirection = -c.facing;
        walker->state = State::Walk;
        walker->timeCounter = 3;
        // A real blow on its shield: the attack x is where the blade was.
        Get<EnemyHealth>("Walker")->TakeHit(Player::PlayerAttack::kZero, 1, c.fromX < 0 ? 0.6f : -0.6f);
        EXPECT_EQ(walker->facingDirection, c.facing);
        EXPECT_EQ(walker->state, State::Idle);
        EXPECT_EQ(walker->timeCounter, 0.f);
        EXPECT_TRUE(walker->IsHurt());
    }
}

TEST_F(MeleeTest, ADeadWalkerSetsNoStrike) {
    Place(12);
    auto* animator = Get<engine::AnimationController>("Walker");
    Get<EnemyHealth>("Walker")->TakeHit(Player::PlayerAttack::kZero, 10, -1);
    Get<MeleeEnemyRenderer>("Walker")->Attack();
    EXPECT_FALSE(animator->GetBool("Attack"));
}

TEST_F(MeleeTest, WalksFiveSecondsThenPausesWithoutAHero) {
    LoadSceneText(R"(
tiles:
  origin: [-20, 0]
  legend: {'#': {layer: Ground}}
  rows: |
    ############################################################
objects:
  - {template: enemies/MeleeShield, name: Walker, position: [0, 1]}
)");
    walker = Get<MeleeEnemyController>("Walker");
    FixedSteps(1);
    EXPECT_EQ(walker->state, State::Walk);  // a fresh walker starts walking at once
    FixedSteps(60 * 5 - 5);
    EXPECT_EQ(walker->state, State::Walk);
    FixedSteps(10);
    EXPECT_EQ(walker->state, State::Idle);
    EXPECT_GE(walker->timeCounter, MeleeEnemyController::kPauseMin - 0.2f);
    EXPECT_LE(walker->timeCounter, MeleeEnemyController::kPauseMax);
    FixedSteps(30);
    EXPECT_LT(walker->CurrentSpeed(), 0.01f);
}

}  // namespace
}  // namespace gctest
