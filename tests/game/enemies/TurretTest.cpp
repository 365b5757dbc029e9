// The turret: the steep launch angle and its mirror, shots out of reach and straight overhead that never
// make a NaN, the barrel turning at most 10 degrees a frame, the warm-up and interval, a launch that lands
// on the hero, an ember ending on the floor, and a turret killed in its wind-up that never fires.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyYard.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyProjectile.h"
#include "game/enemies/ProjectileEnemyController.h"
#include "game/enemies/ProjectileEnemyRenderer.h"

namespace gctest {
namespace {

constexpr float kDeg = 57.29578f;

TEST(TurretAim, LaunchAngleTakesTheSteepArc) {
    struct Case {
        float v, h, dx, dy, degrees;
    };
    const Case cases[] = {
        {10, 5, 5, 0, 75},   // g = 10: the arcs through (5, 0) leave at 15 and 75 degrees
        {10, 5, -5, 0, 75},  // only the size of the horizontal distance counts; the caller mirrors it
        {10, 5, 30, 0, 45},  // out of reach: 45 degrees, falling short
        {10, 5, 0, 3, 90},   // straight above: straight up
        {10, 5, 0, -3, 90},  // straight below
        {10, 5, 5e-5f, 2, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const float theta = ProjectileEnemyController::LaunchAngle(c.v, c.h, c.dx, c.dy);
        ASSERT_FALSE(std::isnan(theta));
        EXPECT_NEAR(theta * kDeg, c.degrees, 0.01f);
    }
    // A designer's zero apex or speed still gives an angle, not a NaN.
    EXPECT_FALSE(std::isnan(ProjectileEnemyController::LaunchAngle(10, 0, 5, 0)));
    EXPECT_FALSE(std::isnan(ProjectileEnemyController::LaunchAngle(0, 5, 5, 0)));
}

class TurretTest : public EnemyYard {
protected:
    ProjectileEnemyController* turret = nullptr;
    /// A turret with its origin at (0, 2) and the hero standing at heroX; `set` overrides its fields.
    void Place(float heroX, const std::string& set = "") {
        Yard(heroX, "  - {template: enemies/TurretShield, name: Turret, position: [0, 1.8]" +
                        (set.empty() ? std::string() : ", set: {" + set + "}") + "}\n");
        turret = Get<ProjectileEnemyController>("Turret");
        ASSERT_NE(turret, nullptr);
    }
};

TEST_F(TurretTest, AimTurnsTenDegreesAFrameToTheMirroredAngle) {
    struct Case {
        float heroX;
        float degrees;
    };
    // v 10 and apex 5 (g 10); the hero's origin is 5 across at the turret's height.
    for (const Case& c : {Case{5, 75}, Case{-5, 105}}) {
        SCOPED_TRACE(c.heroX);
        Place(c.heroX,
              "ProjectileEnemyController.projectileSpeed: 10, ProjectileEnemyController.projectileMaxHeight: 5");
        MoveHero(c.heroX, 1.8f);
        auto* body = hero->GetComponent<engine::Body>();
        body->gravityScale = 0;
        turret->lastAngle = 90;
        float last = 90;
        for (int i = 0; i < 4; ++i) {
            turret->CalculateLastAngle();
            EXPECT_LE(std::fabs(turret->lastAngle - last), 10.f + 1e-4f);
            last = turret->lastAngle;
        }
        EXPECT_NEAR(turret->lastAngle, c.degrees, 0.05f);
    }
}

TEST_F(TurretTest, TheBarrelShowsTheAimPlusItsOffset) {
    Place(20);  // out of range: nothing fires, the aim still follows
    Frames(1);
    auto* renderer = Get<ProjectileEnemyRenderer>("Turret");
    EXPECT_EQ(renderer->rotationOffest, -90.f);
    turret->lastAngle = 90;
    turret->projectileMaxHeight = 1000;  // so the aim at the far hero stays near 90 for a frame
    Frames(1);
    EXPECT_NEAR(Find("Turret/Barrel")->transform.localRotation, turret->lastAngle - 90, 1e-4f);
    EXPECT_EQ(Find("Turret")->transform.rotation(), 0.f);  // the body never turns
}

TEST_F(TurretTest, WarmsUpOnceThenFiresEveryInterval) {
    Place(20);
    Seconds(2);
    EXPECT_EQ(CountNamed("Projectile"), 0);  // the hero is out of range: no warm-up, no shot
    EXPECT_EQ(turret->timeBeforeFire, 0.5f);
    MoveHero(5);
    Seconds(0.5f + 0.25f - 0.05f);
    EXPECT_EQ(CountNamed("Projectile"), 0);
    Seconds(0.1f);
    EXPECT_EQ(CountNamed("Projectile"), 1);
    int launches = 0;
    for (const auto& s : sounds()) launches += s.clip == "sfx/turret_fire";
    EXPECT_EQ(launches, 1);
}

TEST_F(TurretTest, AnEmberLandsOnTheHeroAndEnds) {
    Place(5);
    const int full = heroHealth->Health();
    Seconds(3);
    EXPECT_EQ(heroHealth->Health(), full - 10);
    int splashes = 0;
    for (const auto& sound : sounds()) splashes += sound.clip == "sfx/projectile_impact";
    EXPECT_GE(splashes, 1);  // it ended where it landed
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TurretTest, AnEmberOutOfReachEndsOnTheFloor) {
    Place(8.5f, "ProjectileEnemyController.projectileMaxHeight: 2");  // reach 4 on flat ground
    Seconds(0.8f);
    // A Ref, not a pointer: the ember is deleted inside one of these frames.
    engine::Ref<engine::SceneObject> shot(Find("Projectile"));
    ASSERT_TRUE(shot);
    float lastX = 0;
    for (int i = 0; i < 120 && shot && !shot->IsDestroying(); ++i) {
        lastX = shot->transform.position().x;
        Frames(1);
    }
    EXPECT_EQ(Find("Projectile"), nullptr);
    EXPECT_LT(lastX, 6.f);  // it fell short of the hero
    EXPECT_EQ(heroHealth->Health(), heroHealth->maxHealth);
}

TEST_F(TurretTest, ATurretKilledInItsWindUpNeverFires) {
    Place(5, "ProjectileEnemyController.timeBeforeFire: 0");
    Frames(2);  // the launch sequence has started its quarter-second wait
    Get<EnemyHealth>("Turret")->TakeHit(Player::PlayerAttack::kZero, 10, -1);
    Seconds(0.5f);
    EXPECT_EQ(CountNamed("Projectile"), 0);
    EXPECT_EQ(Find("Turret"), nullptr);
    EXPECT_GE(CountNamed("CorpseTurret"), 1);
}

}  // namespace
}  // namespace gctest
