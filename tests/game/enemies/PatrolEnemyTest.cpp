// Ground enemy locomotion: the patrol walker's pace, its turns at walls and ledges (never at a platform's
// side, never in the air), and the knock-off with its hurt period, alone and through a real shield hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/PatrolEnemyController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

class PatrolTest : public EngineFixture {
protected:
    PatrolEnemyController* walker = nullptr;
    engine::Body* body = nullptr;

    /// A level from tile rows (bottom row at y 0..1, x from 0) and a 1 x 1 walker with its feet at (x, y).
    void Level(const std::string& rows, float x, float y, const std::string& walkerFields = "moveSpeed: 3") {
        LoadSceneText(R"(
tiles:
  origin: [0, 0]
  legend:
    '#': {layer: Ground}
    '|': {layer: Wall}
    '=': {layer: Platform, oneWay: true}
  rows: |
)" + rows + R"(
objects:
  - name: Walker
    layer: Enemy
    position: [)" + std::to_string(x) +
                      ", " + std::to_string(y) + R"(]
    components:
      - Body: {mass: 1, freezeRotation: true}
      - BoxCollider: {size: [1, 1], offset: [0, 0.5], friction: 0}
      - PatrolEnemyController: {)" +
                      walkerFields + R"(}
)");
        walker = Get<PatrolEnemyController>("Walker");
        body = Get<engine::Body>("Walker");
        ASSERT_TRUE(walker && body);
    }
    float x() const { return body->position().x; }
    float y() const { return body->position().y; }
};

// The rows below are written top line first; every level's floor top is at y = 1.

TEST_F(PatrolTest, SteeringClosesAQuarterOfTheGapEachStep) {
    Level("    ####################", 3, 1);
    const float expected[] = {0.75f, 1.3125f, 1.734375f};
    for (float v : expected) {
        FixedSteps(1);
        EXPECT_NEAR(body->velocity().x, v, 1e-4f);
    }
    FixedSteps(60);
    EXPECT_NEAR(body->velocity().x, 3.f, 1e-3f);
    EXPECT_TRUE(walker->IsGround);
}

TEST_F(PatrolTest, TurnsBeforeAWallWithoutTouchingIt) {
    // Wall face at x = 10.
    Level(
        "    ..........|\n"
        "    ..........|\n"
        "    ###########",
        7, 1);
    float maxX = 0;
    int steps = 0;
    while (walker->facingDirection > 0 && steps < 120) {
        FixedSteps(1);
        maxX = std::max(maxX, x());
        ++steps;
    }
    ASSERT_EQ(walker->facingDirection, -1.f);
    // The look-ahead is one step's travel plus 0.2 beyond the probe box (0.8 wide): it turns near x 9.35.
    EXPECT_GT(maxX, 9.25f);
    EXPECT_LT(maxX + 0.5f, 10.f);
    FixedSteps(30);
    EXPECT_LT(body->velocity().x, 0.f);
    EXPECT_EQ(walker->facingDirection, -1.f);  // it turned once
}

TEST_F(PatrolTest, NeverTurnsAtAPlatformSide) {
    // A one-way platform at body height from x = 8 to 12.
    Level(
        "    ........====......\n"
        "    ##################",
        5, 1);
    FixedSteps(150);
    EXPECT_EQ(walker->facingDirection, 1.f);
    EXPECT_GT(x(), 12.f);
}

TEST_F(PatrolTest, TurnsAtALedgeAndStaysOnTheFloor) {
    // The floor ends at x = 6.
    Level(
        "    ......\n"
        "    ######",
        2, 1);
    float maxX = 0;
    for (int i = 0; i < 120 && walker->facingDirection > 0; ++i) {
        FixedSteps(1);
        maxX = std::max(maxX, x());
    }
    ASSERT_EQ(walker->facingDirection, -1.f);
    EXPECT_GT(maxX, 5.4f);  // the circle under its leading edge found no floor past x 6.1
    EXPECT_LT(maxX, 6.f);
    FixedSteps(30);
    EXPECT_NEAR(y(), 1.f, 0.02f);
}

TEST_F(PatrolTest, AnAirborneWalkerKeepsItsFacing) {
    // Nothing under it but a floor far below and to the left.
    Level("    ###.........", 5, 12);
    for (int i = 0; i < 40; ++i) {
        FixedSteps(1);
        ASSERT_FALSE(walker->IsGround);
        EXPECT_EQ(walker->facingDirection, 1.f) << "step " << i;
    }
}

TEST_F(PatrolTest, KnockOffReplacesTheVelocityAndStunsForItsTime) {
    Level("    ####################", 3, 1, "moveSpeed: 3, knockOffTime: 0.5, knockOffSpeed: [4, 6]");
    rt().clock().fixedDeltaTime = 0.125f;  // 0.5 s is exactly four steps
    FixedSteps(2);
    walker->KnockOff({-1, 1});
    EXPECT_EQ(body->velocity(), (engine::Vec2{-4, 6}));
    EXPECT_TRUE(walker->IsHurt());
    // Three steps leave it alone; the fourth decrement reaches 0 before the hurt test, so it steers again.
    for (int step = 1; step <= 3; ++step) {
        FixedSteps(1);
        EXPECT_EQ(body->velocity().x, -4.f) << "step " << step;
        EXPECT_TRUE(walker->IsHurt());
    }
    FixedSteps(1);
    EXPECT_FALSE(walker->IsHurt());
    EXPECT_FLOAT_EQ(body->velocity().x, -4.f + 0.25f * 7.f);
}

TEST_F(PatrolTest, AKnockOffDoesNotTurnItEvenAtAWall) {
    // Knocked back towards a wall on its left while facing right: it must not turn while hurt.
    Level(
        "    |.........\n"
        "    ##########",
        1.6f, 1, "moveSpeed: 3, knockOffTime: 0.5, knockOffSpeed: [4, 2]");
    FixedSteps(1);
    walker->KnockOff({-1, 1});
    for (int i = 0; i < 25; ++i) FixedSteps(1);  // still hurt (0.5 s is 30 steps)
    EXPECT_EQ(walker->facingDirection, 1.f);
}

// The walker as designers place it: a blade strike on the shield knocks it away from the blow and stuns it.
class PatrolTemplateTest : public EngineFixture {
protected:
    EnemyHealth* health = nullptr;
    PatrolEnemyController* walker = nullptr;

    void Place(const std::string& templateName, float bladeX) {
        LoadSceneText(R"(
tiles:
  origin: [-10, 0]
  legend: {'#': {layer: Ground}}
  rows: |
    ####################
objects:
  - template: enemies/)" +
                      templateName + R"(
    name: Enemy
    position: [0, 1]
  - name: Hero
    position: [)" + std::to_string(bladeX) +
                      R"(, 1.5]
    components: [{Body: {gravityScale: 0}}]
    children:
      - name: Blade
        components: [PlayerAttack]
        children:
          - name: Edge
            layer: IsTrigger
            active: false
            components: [{BoxCollider: {size: [0.6, 0.6], isTrigger: true}}]
)");
        health = Get<EnemyHealth>("Enemy");
        walker = Get<PatrolEnemyController>("Enemy");
        ASSERT_TRUE(health && walker);
    }
    void Swing(int category, int damage) {
        auto* attack = Get<Player::PlayerAttack>("Hero/Blade");
        attack->AttackCategory = category;
        attack->AttackDamage = damage;
        Find("Hero/Blade/Edge")->SetActive(true);
        Frames(2);
        Find("Hero/Blade/Edge")->SetActive(false);
    }
};

TEST_F(PatrolTemplateTest, AShieldHitKnocksItAwayFromTheBlowOnce) {
    for (float bladeX : {-0.6f, 0.6f}) {
        SCOPED_TRACE(bladeX);
        Place("PatrolShield", bladeX);
        const int before = health->CurrentHealth();
        Swing(Player::PlayerAttack::kZero, 1);
        // One blow is one hit, even though the blade overlaps both the body and its hurt area.
        EXPECT_EQ(health->CurrentHealth(), before - 1);
        EXPECT_TRUE(walker->IsHurt());
        const float away = bladeX < 0 ? 1.f : -1.f;
        auto* body = Get<engine::Body>("Enemy");
        EXPECT_EQ(body->velocity().x * away > 0, true);
        // Stunned for knockOffTime, then it walks its own way again.
        Seconds(walker->knockOffTime + 0.05f);
        EXPECT_FALSE(walker->IsHurt());
        Seconds(0.5f);
        EXPECT_NEAR(body->velocity().x, walker->facingDirection * walker->moveSpeed, 0.1f);
    }
}

}  // namespace
}  // namespace gctest
