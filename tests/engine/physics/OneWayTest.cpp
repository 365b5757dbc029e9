// One-way platforms: up through from below, standing on top, passing from the side, and dropping through
// by switching to the layer that ignores platforms.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// Ground top at y = 1; a platform over x in [-5, -1], top at y = 4; the hero is 0.8 x 1.8.
constexpr float kOnGround = 1.9f, kOnPlatform = 4.9f;

class OneWayTest : public gctest::PhysicsFixture {
protected:
    void Level(Vec2 hero) {
        LoadSceneText(R"(
tiles:
  origin: [-5, 0]
  legend:
    '#': {layer: Ground}
    '=': {layer: Platform, oneWay: true}
  rows: |
    ====......
    ..........
    ..........
    ##########
objects:
  - name: Hero
    layer: Player
    position: [)" + std::to_string(hero.x) +
                      ", " + std::to_string(hero.y) + R"(]
    components:
      - Body: {freezeRotation: true}
      - BoxCollider: {size: [0.8, 1.8], friction: 0}
)");
        hero_ = BodyOf("Hero");
    }
    float y() const { return hero_->position().y; }
    int PlatformContacts() {
        ContactFilter f;
        f.SetLayerMask(Mask({"Platform"}));
        return static_cast<int>(Contacts("Hero", f).size());
    }
    Body* hero_ = nullptr;
};

TEST_F(OneWayTest, LandsAndStandsOnTopFromAbove) {
    for (float from : {7.f, 40.f}) {  // a gentle drop and one at about 26 units per second
        SCOPED_TRACE(from);
        Level({-3, from});
        FixedSteps(240);
        EXPECT_NEAR(y(), kOnPlatform, 0.03f);
        EXPECT_EQ(PlatformContacts(), 2);
    }
}

TEST_F(OneWayTest, JumpsUpThroughFromBelowAndLandsOnIt) {
    Level({-3, kOnGround});
    auto* log = Log("Hero");
    FixedSteps(30);
    ASSERT_NEAR(y(), kOnGround, 0.03f);
    int groundHits = log->collisionEnter;
    hero_->SetVelocity({0, 9});  // apex about 4.1 higher: clear of the platform's top
    float highest = y();
    for (int i = 0; i < 120; ++i) {
        FixedSteps(1);
        highest = std::max(highest, y());
        if (hero_->velocity().y > 0) {
            EXPECT_EQ(PlatformContacts(), 0) << "step " << i;  // passing through touches nothing
        }
    }
    EXPECT_GT(highest, 5.5f);
    EXPECT_NEAR(y(), kOnPlatform, 0.03f);
    EXPECT_EQ(log->collisionEnter, groundHits + 1);  // the landing, not the pass
    EXPECT_EQ(log->events.back(), "CollisionEnter:Platform_1");
}

TEST_F(OneWayTest, PassesThroughFromTheSide) {
    Level({-7, 3.5f});
    hero_->gravityScale = 0;
    hero_->SetVelocity({6, 0});
    FixedSteps(60);
    EXPECT_NEAR(hero_->position().x, -7 + 6, 0.01f);
    EXPECT_FLOAT_EQ(hero_->velocity().x, 6);
}

TEST_F(OneWayTest, DropsThroughOnThePassLayerAndIsNotCaughtWhenSwitchedBackInside) {
    Level({-3, kOnPlatform + 0.5f});
    FixedSteps(60);
    ASSERT_NEAR(y(), kOnPlatform, 0.03f);
    Find("Hero")->SetLayer(Layer("PlayerDownPlatform"));
    FixedSteps(20);
    EXPECT_LT(y(), kOnPlatform - 0.4f);  // its feet are inside the platform now
    EXPECT_GT(y(), 3.f);
    Find("Hero")->SetLayer(Layer("Player"));
    FixedSteps(120);
    EXPECT_NEAR(y(), kOnGround, 0.03f);
}

}  // namespace
