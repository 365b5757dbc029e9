// Bodies at rest and static colliders are left out of the per-step work; they still follow every change
// made through the setters and the transform, and a body woken inside a step is written back.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

class RestTest : public gctest::PhysicsFixture {
protected:
    // Two boxes stacked on a floor, left to fall asleep, and a static wall under a plain parent.
    void RestingScene() {
        LoadSceneText(R"(
objects:
  - name: Floor
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - name: Low
    position: [0, 1]
    components: [{Body: {}}, {BoxCollider: {size: [1, 1]}}]
  - name: High
    position: [0, 2]
    components: [{Body: {}}, {BoxCollider: {size: [1, 1]}}]
  - name: Holder
    children:
      - name: Wall
        position: [6, 5]
        layer: Wall
        components: [{BoxCollider: {size: [1, 1]}}]
)");
        FixedSteps(240);
        ASSERT_FALSE(BodyOf("Low")->awake());
        ASSERT_FALSE(BodyOf("High")->awake());
    }
    // Where a ray along y = 5 from the left meets the wall layer; -1 when it does not.
    float WallHitX() {
        RaycastHit hit = Physics::Raycast({0, 5}, {1, 0}, 30, Mask({"Wall"}));
        return hit ? hit.point.x : -1;
    }
};

TEST_F(RestTest, ASleepingBodyMovedByCodeFollowsAndFallsAgain) {
    RestingScene();
    Find("High")->transform.SetPosition(Vec2{10, 6});
    FixedSteps(1);
    Body* high = BodyOf("High");
    EXPECT_TRUE(high->awake());
    EXPECT_NEAR(high->position().x, 10, 1e-4f);
    EXPECT_LT(high->position().y, 6);  // falling from there
    EXPECT_FLOAT_EQ(Find("High")->transform.position().y, high->position().y);
}

TEST_F(RestTest, ABodyWokenInsideTheStepIsWrittenBack) {
    RestingScene();
    // Only the lower box is pushed; Box2D wakes the upper one through their contact, inside the step.
    BodyOf("Low")->SetVelocity({4, 0});
    FixedSteps(30);
    Body* high = BodyOf("High");
    EXPECT_GT(std::abs(high->position().x) + std::abs(high->position().y - 2), 0.01f);  // it was carried or fell
    EXPECT_FLOAT_EQ(Find("High")->transform.position().x, high->position().x);
    EXPECT_FLOAT_EQ(Find("High")->transform.position().y, high->position().y);
}

TEST_F(RestTest, ASleepingBodyTakesASettingGivenThroughItsSetter) {
    RestingScene();
    BodyOf("High")->SetGravityScale(-1);
    FixedSteps(30);
    EXPECT_GT(BodyOf("High")->position().y, 2.5f);
    EXPECT_FLOAT_EQ(Find("High")->transform.position().y, BodyOf("High")->position().y);
}

TEST_F(RestTest, AStaticColliderFollowsChangesToItsObjectParentsAndValues) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        float hitX;  // -1: the ray misses
    };
    const Case cases[] = {
        {"nothing", [] {}, 5.5f},
        {"its position",
         [this] {
             Find("Holder/Wall")->transform.SetPosition(Vec2{9, 5});
         },
         8.5f},
        {"its local position",
         [this] {
             Find("Holder/Wall")->transform.SetLocalPosition({3, 5, 0});
         },
         2.5f},
        {"its parent's position",
         [this] {
             Find("Holder")->transform.SetPosition(Vec2{-2, 0});
         },
         3.5f},
        {"its parent's scale",
         [this] {
             Find("Holder")->transform.SetLocalScale({0.5f, 1, 1});
         },
         2.75f},
        {"its size",
         [this] {
             Get<BoxCollider>("Holder/Wall")->SetSize({3, 1});
         },
         4.5f},
        {"its offset",
         [this] {
             Get<BoxCollider>("Holder/Wall")->SetOffset({-2, 0});
         },
         3.5f},
        {"its layer", [this] { Find("Holder/Wall")->SetLayer(Layer("Default")); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        RestingScene();
        FixedSteps(1);
        c.apply();
        FixedSteps(1);
        EXPECT_NEAR(WallHitX(), c.hitX, 1e-3f);
    }
}

}  // namespace
