// Contacts as a body sees them: normals pointing toward the body, filters by layer and trigger, collision
// callbacks on both sides, and layers changed at run time.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"

using namespace engine;

namespace {

class ContactTest : public gctest::PhysicsFixture {};

struct NormalCase {
    const char* name;
    Vec2 gravity;    // pulls the box onto the surface
    Vec2 surfaceAt;  // centre of a 4x4 surface block; the box starts at the origin
    Vec2 normal;     // expected, seen from the box
};

class NormalTest : public ContactTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(NormalTest, NormalPointsFromTheTouchedColliderTowardTheBody) {
    const NormalCase& c = GetParam();
    ProjectSettings::instance().gravity = c.gravity;
    LoadSceneText(R"(
objects:
  - name: Surface
    layer: Ground
    position: [)" +
                  std::to_string(c.surfaceAt.x) + ", " + std::to_string(c.surfaceAt.y) + R"(]
    components: [{BoxCollider: {size: [4, 4]}}]
  - name: Box
    layer: Player
    components: [{Body: {freezeRotation: true}}, {BoxCollider: {size: [1, 1]}}]
)");
    FixedSteps(60);
    ContactFilter f;
    f.SetLayerMask(Mask({"Ground"}));
    auto contacts = Contacts("Box", f);
    ASSERT_EQ(contacts.size(), 2u);  // a face on a face: two manifold points
    for (auto& p : contacts) {
        EXPECT_NEAR(p.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(p.normal.y, c.normal.y, 1e-4f);
        EXPECT_EQ(p.collider, Get<BoxCollider>("Surface"));
        EXPECT_EQ(p.otherCollider, Get<BoxCollider>("Box"));
        // The point lies on the face between them, 2.5 from the surface's centre along the normal.
        EXPECT_NEAR(Vec2::Dot(p.point - c.surfaceAt, c.normal), 2.f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, NormalTest,
                         ::testing::Values(NormalCase{"Ground", {0, -10}, {0, -3}, {0, 1}},
                                           NormalCase{"Ceiling", {0, 10}, {0, 3}, {0, -1}},
                                           NormalCase{"WallRight", {10, 0}, {3, 0}, {-1, 0}},
                                           NormalCase{"WallLeft", {-10, 0}, {-3, 0}, {1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, FilterSelectsLayersAndLeavesTriggersOutUnlessAsked) {
    LoadSceneText(R"(
objects:
  - name: Floor
    layer: Ground
    position: [0, -1]
    components: [{BoxCollider: {size: [10, 1]}}]
  - name: Area
    layer: IsTrigger
    components: [{BoxCollider: {size: [3, 3], isTrigger: true}}]
  - name: Box
    layer: Player
    position: [0, 0.1]
    components: [{Body: {freezeRotation: true}}, {BoxCollider: {size: [1, 1]}}]
)");
    FixedSteps(30);
    ContactFilter all;
    EXPECT_EQ(Contacts("Box", all).size(), 2u);  // the floor's two points; the trigger is left out
    ContactFilter walls;
    walls.SetLayerMask(Mask({"Wall"}));
    EXPECT_TRUE(Contacts("Box", walls).empty());
    ContactFilter triggers;
    triggers.useTriggers = true;
    triggers.SetLayerMask(Mask({"IsTrigger"}));
    auto t = Contacts("Box", triggers);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].collider, Get<BoxCollider>("Area"));
    // A buffer smaller than the contacts is filled and no further.
    ContactPoint one[1];
    EXPECT_EQ(BodyOf("Box")->GetContacts(all, one, 1), 1);
}

TEST_F(ContactTest, CollisionEnterAndExitReachBothSidesOnce) {
    LoadSceneText(R"(
objects:
  - name: Floor
    layer: Ground
    position: [0, -1]
    components: [{BoxCollider: {size: [10, 1]}}]
  - name: Ball
    position: [0, 1]
    components: [{Body: {}}, {CircleCollider: {radius: 0.5}}]
)");
    auto* ball = Log("Ball");
    auto* floor = Log("Floor");
    FixedSteps(60);
    ASSERT_EQ(ball->collisionEnter, 1);
    ASSERT_EQ(floor->collisionEnter, 1);
    const Collision& seen = ball->collisions[0];
    EXPECT_EQ(seen.collider, Get<BoxCollider>("Floor"));
    EXPECT_EQ(seen.otherCollider, Get<CircleCollider>("Ball"));
    ASSERT_EQ(seen.contactCount, 1);
    EXPECT_NEAR(seen.contacts[0].normal.y, 1, 1e-4f);                   // toward the ball
    EXPECT_NEAR(floor->collisions[0].contacts[0].normal.y, -1, 1e-4f);  // toward the floor
    EXPECT_GT(seen.relativeVelocity.y, 0.5f);                           // the floor comes up at the falling ball
    EXPECT_EQ(ball->collisionExit, 0);

    BodyOf("Ball")->SetVelocity({0, 8});
    FixedSteps(10);
    EXPECT_EQ(ball->collisionExit, 1);
    EXPECT_EQ(floor->collisionExit, 1);
    EXPECT_EQ(ball->collisions.back().contactCount, 0);
}

TEST_F(ContactTest, LayerChangedAtRunTimeChangesWhatCollidesFromTheNextStep) {
    LoadSceneText(R"(
objects:
  - name: Floor
    layer: Ground
    position: [0, -1]
    components: [{BoxCollider: {size: [10, 1]}}]
  - name: Box
    layer: Enemy
    position: [0, 0.05]
    components: [{Body: {freezeRotation: true}}, {BoxCollider: {size: [1, 1]}}]
)");
    // Enemies walk on the ground; this project's ghosts do not.
    auto& s = ProjectSettings::instance();
    s.layers[12] = "Ghost";
    int ghost = Layer("Ghost"), ground = Layer("Ground");
    s.collides[ghost] &= ~(1u << ground);
    s.collides[ground] &= ~(1u << ghost);
    auto* log = Log("Box");
    FixedSteps(30);
    float rest = Find("Box")->transform.position().y;
    EXPECT_NEAR(rest, 0, 0.02f);
    EXPECT_EQ(log->collisionEnter, 1);

    Find("Box")->SetLayer(ghost);
    FixedSteps(1);
    EXPECT_EQ(log->collisionExit, 1);
    FixedSteps(30);
    EXPECT_LT(Find("Box")->transform.position().y, rest - 1);  // fell through the floor

    Find("Box")->SetLayer(Layer("Enemy"));  // solid again, but now inside and below: nothing to stand on
    FixedSteps(5);
    EXPECT_LT(BodyOf("Box")->velocity().y, -5);
}

TEST_F(ContactTest, EdgeCollidersStopBodiesFromEitherSide) {
    for (float g : {-10.f, 10.f}) {
        SCOPED_TRACE(g);
        ProjectSettings::instance().gravity = {0, g};
        LoadSceneText(R"(
objects:
  - name: Line
    layer: Ground
    components: [{EdgeCollider: {points: [[-3, 0], [0, 0], [3, 0]]}}]
  - name: Ball
    position: [-1.5, 0]
    components: [{Body: {}}, {CircleCollider: {radius: 0.25}}]
)");
        Find("Ball")->transform.SetPosition(Vec2{-1.5f, g < 0 ? 2.f : -2.f});
        FixedSteps(90);
        float y = Find("Ball")->transform.position().y;
        EXPECT_NEAR(y, g < 0 ? 0.25f : -0.25f, 0.02f);  // resting against its own side of the line
        EXPECT_EQ(Contacts("Ball").size(), 1u);
        EXPECT_EQ(Contacts("Ball")[0].collider, Get<EdgeCollider>("Line"));
    }
}

}  // namespace
