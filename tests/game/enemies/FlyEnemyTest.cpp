// The flyer: it homes in on a living hero in range with its swing, goes home and rests when the hero dies,
// vanishes or walks away, and comes back for a respawned hero; two flyers weave out of step.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyYard.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "game/enemies/FlyEnemyController.h"

namespace gctest {
namespace {

class FlyerTest : public EnemyYard {
protected:
    FlyEnemyController* flyer = nullptr;
    void Place(float heroX, const std::string& name = "Flyer", float x = 0, float y = 5) {
        Yard(heroX, "  - {template: enemies/FlyerShield, name: " + name + ", position: [" + std::to_string(x) + ", " +
                        std::to_string(y) + "]}\n");
        flyer = Get<FlyEnemyController>(name);
        ASSERT_NE(flyer, nullptr);
    }
    engine::Vec2 pos() const { return flyer->transform().position().xy(); }
    float toHome() const { return (flyer->transform().position() - flyer->spawnPosition()).Length(); }
};

TEST_F(FlyerTest, RestsAtHomeUntilTheHeroComesNear) {
    Place(12);  // 6 units is its range: the hero is twice as far
    Seconds(1);
    EXPECT_FALSE(flyer->HasTarget());
    EXPECT_LT(toHome(), 0.01f);
    MoveHero(3);
    Seconds(0.5f);
    EXPECT_TRUE(flyer->HasTarget());
    EXPECT_EQ(flyer->facingDirection, 1.f);
    Seconds(1);
    EXPECT_LT(heroHealth->Health(), heroHealth->maxHealth);  // it flew into the hero
}

TEST_F(FlyerTest, GoesHomeWhenTheHeroDiesAndReturnsForTheRespawnedHero) {
    Place(3);
    Seconds(1.5f);
    ASSERT_TRUE(flyer->HasTarget());
    KillHero();  // the hero has vanished: no target, and no error from reading it
    Seconds(3);
    EXPECT_FALSE(flyer->HasTarget());
    EXPECT_LE(toHome(), FlyEnemyController::kArrived);
    EXPECT_EQ(Get<engine::Body>("Flyer")->velocity(), (engine::Vec2{0, 0}));
    RespawnHero(-3);
    Seconds(0.5f);
    EXPECT_TRUE(flyer->HasTarget());
    EXPECT_EQ(flyer->facingDirection, -1.f);
    Seconds(1.5f);
    EXPECT_LT(heroHealth->Health(), heroHealth->maxHealth);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FlyerTest, AHeroWithoutHealthLeftIsNotChasedEvenBeforeItVanishes) {
    Place(2);
    Seconds(1);
    ASSERT_TRUE(flyer->HasTarget());
    heroHealth->Heal(-heroHealth->maxHealth);  // health 0, still in the scene
    Seconds(2.5f);
    EXPECT_LE(toHome(), FlyEnemyController::kArrived);
}

TEST_F(FlyerTest, WithoutAHeroItStaysHome) {
    LoadSceneText("objects: [{template: enemies/FlyerShield, name: Flyer, position: [0, 5]}]");
    flyer = Get<FlyEnemyController>("Flyer");
    Seconds(1);
    EXPECT_LT(toHome(), 0.01f);
    EXPECT_TRUE(Logged("found no object tagged Player", engine::LogLevel::Warning));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FlyerTest, TwoFlyersWeaveOutOfStep) {
    Yard(8,
         "  - {template: enemies/FlyerShield, name: A, position: [4, 4]}\n"
         "  - {template: enemies/FlyerShield, name: B, position: [4, 4]}\n");
    auto* a = Get<engine::Body>("A");
    auto* b = Get<engine::Body>("B");
    float apart = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        apart = std::fmax(apart, std::fabs(a->velocity().y - b->velocity().y));
    }
    EXPECT_GT(apart, 0.2f);
}

TEST_F(FlyerTest, RendererMirrorsTheLeftFacingArt) {
    Place(3);
    Seconds(0.5f);
    ASSERT_EQ(flyer->facingDirection, 1.f);
    EXPECT_EQ(Find("Flyer/Visual")->transform.localScale, (engine::Vec3{-1, 1, 1}));
}

}  // namespace
}  // namespace gctest
