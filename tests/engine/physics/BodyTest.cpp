// Bodies: exact mass, the transform and the body staying in step both ways, kinematic moves, and fields
// changed at run time.
#include <gtest/gtest.h>

#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"

using namespace engine;

namespace {

// The tests load small scenes from text, act on a body or its transform, run fixed steps and read
// both sides back. State crosses over at a step: transforms and fields written by code reach the
// body there, and the body's new pose is written to the transform. Attaching a body to an existing
// collider is the exception, checked with no step between. Loading a scene builds new objects, so
// body pointers are fetched after the load.
class BodyTest : public gctest::PhysicsFixture {
protected:
    // Gravity is off and rotation is locked, so a change of velocity comes from what the test
    // does. The numbers are spliced into the scene text, which puts mass and size through the same
    // parsing as a real scene.
    void Floating(float mass, Vec2 size = {0.8f, 1.8f}) {
        LoadSceneText(R"(
objects:
  - name: Hero
    position: [0, 5]
    components:
      - Body: {mass: )" +
                      std::to_string(mass) + R"(, gravityScale: 0, freezeRotation: true}
      - BoxCollider: {size: [)" +
                      std::to_string(size.x) + ", " + std::to_string(size.y) + R"(]}
)");
    }
};

// One row of the mass table: the mass asked for and the box that carries it.
struct MassCase {
    float mass;
    Vec2 size;
};

// Joins the body fixture with the parameter interface, so a TEST_P body can call Floating with
// values from GetParam.
class MassTest : public BodyTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(MassTest, ImpulseChangesVelocityByImpulseOverMassWhateverTheShape) {
    Floating(GetParam().mass, GetParam().size);
    Body* body = BodyOf("Hero");
    body->AddImpulse({3, -1.5f});
    Vec2 v = body->velocity();
    // With mass 0.25 the impulse (3, -1.5) gives a velocity of (12, -6).
    EXPECT_FLOAT_EQ(v.x, 3 / GetParam().mass);
    EXPECT_FLOAT_EQ(v.y, -1.5f / GetParam().mass);
    // No gravity, no drag, nothing touching: the step keeps it exactly.
    FixedSteps(3);
    EXPECT_FLOAT_EQ(body->velocity().x, v.x);
    EXPECT_FLOAT_EQ(body->velocity().y, v.y);
    // Velocity times mass is the impulse that was put in, so its negative must stop the body. For
    // mass 2, v is (1.5, -0.75) and the counter-impulse is (-3, 1.5).
    body->AddImpulse(-v * GetParam().mass);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

// The first two rows share mass 1 but have areas of 1.44 and 9, so a mass that still depended on
// the shape's area would fail one of them.
INSTANTIATE_TEST_SUITE_P(Masses, MassTest,
                         ::testing::Values(MassCase{1, {0.8f, 1.8f}}, MassCase{1, {3, 3}}, MassCase{2, {0.5f, 0.5f}},
                                           MassCase{0.25f, {1, 1}}));

TEST_F(BodyTest, MassChangedAtRunTimeAppliesBeforeTheNextStep) {
    Floating(1);
    Body* body = BodyOf("Hero");
    // This is a plain field write, and the step below gives the body its chance to take it over.
    // The impulse of 4 then gives speed 1, where the old mass of 1 would give 4.
    body->mass = 4;
    FixedSteps(1);
    body->AddImpulse({4, 0});
    EXPECT_FLOAT_EQ(body->velocity().x, 1);
}

TEST_F(BodyTest, StepWritesTheTransformAndFollowsGravity) {
    LoadSceneText(R"(
objects:
  - name: Rock
    position: [2, 10, 3]
    components: [{Body: {}}, {CircleCollider: {radius: 0.25}}]
)");
    FixedSteps(60);
    Transform& t = Find("Rock")->transform;
    // One second of -9.81 with semi-implicit Euler at 1/60 s.
    float expected = 10 - 9.81f * (1.f / 60) * (1.f / 60) * (60 * 61 / 2.f);
    // The steps sum to 60 * 61 / 2 = 1830, a fall of about 4.987 that ends near 5.013. The
    // continuous formula would end at 5.095, far outside the tolerance, so this also pins the
    // integration order and the step length.
    EXPECT_NEAR(t.position().y, expected, 1e-3f);
    EXPECT_FLOAT_EQ(t.position().x, 2);
    EXPECT_FLOAT_EQ(t.position().z, 3);  // depth is the renderer's, physics leaves it alone
    EXPECT_NEAR(BodyOf("Rock")->velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, TransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    // Pairs a way of writing the transform with a label for the failure trace, because both run
    // through the same checks.
    struct Move {
        const char* how;
        std::function<void(Transform&)> apply;
    };
    for (const Move& m : {Move{"SetPosition",
                               [](Transform& t) {
                                   t.SetPosition(Vec2{-7, 3});
                               }},
                          Move{"localPosition", [](Transform& t) {
                                   // Assigns the local position directly instead of going through
                                   // the setter. Hero has no parent, so local and world
                                   // coordinates agree.
                                   t.localPosition = {-7, 3, 0};
                               }}}) {
        SCOPED_TRACE(m.how);
        Floating(1);
        Body* body = BodyOf("Hero");
        body->SetVelocity({6, 0});
        // Lets the body move to about x = 0.2 first, so the teleport has to override a pose that
        // the physics itself wrote.
        FixedSteps(2);
        m.apply(Find("Hero")->transform);
        FixedSteps(1);
        // The step teleports first and then integrates: -7 plus 6/60 is -6.9. Integrating first
        // would leave the body at exactly -7.
        EXPECT_NEAR(body->position().x, -7 + 6.f / 60, 1e-4f);
        EXPECT_NEAR(body->position().y, 3, 1e-5f);
        EXPECT_FLOAT_EQ(body->velocity().x, 6);
        EXPECT_NEAR(Find("Hero")->transform.position().x, -7 + 6.f / 60, 1e-4f);
    }
}

TEST_F(BodyTest, RotationSetByCodeTurnsTheBodyAndItsShape) {
    LoadSceneText(R"(
objects:
  - name: Plank
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [4, 0.5]}}]
)");
    Find("Plank")->transform.SetRotation(90);
    FixedSteps(1);
    EXPECT_NEAR(BodyOf("Plank")->rotation(), 90, 1e-3f);
    Bounds b = Get<BoxCollider>("Plank")->bounds();
    // A quarter turn swaps the extents of the 4 by 0.5 plank, which shows that the shape turned
    // and not just the reported angle.
    EXPECT_NEAR(b.size().x, 0.5f, 1e-3f);
    EXPECT_NEAR(b.size().y, 4, 1e-3f);
}

TEST_F(BodyTest, KinematicMovePositionArrivesInOneStepAndPushesWhatIsInTheWay) {
    LoadSceneText(R"(
objects:
  - name: Pusher
    components: [{Body: {bodyType: Kinematic}}, {BoxCollider: {size: [1, 1]}}]
  - name: Crate
    position: [1.2, 0]
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [1, 1]}}]
)");
    Body* pusher = BodyOf("Pusher");
    for (int i = 1; i <= 10; ++i) {
        // The target is an absolute position, set anew before the step that should reach it.
        pusher->MovePosition({0.1f * i, 0});
        FixedSteps(1);
        EXPECT_NEAR(pusher->position().x, 0.1f * i, 1e-4f);
        EXPECT_FLOAT_EQ(pusher->velocity().x, 0);  // the move leaves the velocity as it was
    }
    // The pusher ends at x = 1 with its face at 1.5, so a touching crate has its centre at 2. The
    // bound leaves 0.05 for contact slack; an unpushed crate would still be at 1.2.
    EXPECT_GT(Find("Crate")->transform.position().x, 1.95f);  // shoved ahead, never overlapped
}

TEST_F(BodyTest, GravityScaleAndDragChangedAtRunTime) {
    LoadSceneText(R"(
objects:
  - name: Rock
    components: [{Body: {}}, {CircleCollider: {radius: 0.25}}]
)");
    Body* rock = BodyOf("Rock");
    FixedSteps(10);
    rock->gravityScale = 0;
    Vec2 v = rock->velocity();
    FixedSteps(10);
    EXPECT_FLOAT_EQ(rock->velocity().y, v.y);
    rock->linearDrag = 5;
    FixedSteps(10);
    // Ideal decay at drag 5 over 10/60 s leaves e^(-5/6), about 0.43 of the speed, so the bound of
    // one half is fairly tight.
    EXPECT_LT(std::fabs(rock->velocity().y), std::fabs(v.y) * 0.5f);
}

TEST_F(BodyTest, ColliderAddedBeforeItsBodyMovesOntoIt) {
    LoadSceneText(R"(
objects:
  - name: Late
    position: [0, 3]
    components: [{BoxCollider: {}}]
)");
    SceneObject* late = Find("Late");
    auto* box = late->GetComponent<BoxCollider>();
    EXPECT_EQ(box->attachedBody(), nullptr);
    Body* body = late->AddComponent<Body>();
    // Checked before a step has run: adding the body must claim the existing collider at once.
    EXPECT_EQ(box->attachedBody(), body);
    FixedSteps(30);
    EXPECT_LT(late->transform.position().y, 2.5f);  // falls now
    Destroy(body);
    // The detachment is checked after a frame has passed, and body must not be used from here on.
    Frames(1);
    EXPECT_EQ(box->attachedBody(), nullptr);  // back to a static collider of its own
    EXPECT_TRUE(box->simulated());
    float y = late->transform.position().y;
    Frames(10);
    EXPECT_FLOAT_EQ(late->transform.position().y, y);
}

TEST_F(BodyTest, ChildColliderReparentedAwayFromItsBodyStaysBehind) {
    LoadSceneText(R"(
objects:
  - name: Cart
    components: [{Body: {gravityScale: 0}}]
    children:
      - name: Crate
        position: [0, 1]
        components: [{BoxCollider: {}}]
)");
    auto* crate = Get<BoxCollider>("Crate");
    ASSERT_EQ(crate->attachedBody(), BodyOf("Cart"));
    Find("Crate")->transform.SetParent(nullptr);
    BodyOf("Cart")->SetVelocity({5, 0});
    FixedSteps(30);
    EXPECT_EQ(crate->attachedBody(), nullptr);
    // The cart has travelled 5 * 0.5 s = 2.5 by now; a crate still tied to it would be at x = 2.5
    // instead of 0.
    EXPECT_NEAR(crate->bounds().center.x, 0, 1e-5f);
    EXPECT_NEAR(crate->bounds().center.y, 1, 1e-5f);
    EXPECT_NEAR(BodyOf("Cart")->position().x, 2.5f, 1e-3f);
}

// Three degenerate shapes: a box without width, a circle without radius and an edge whose two
// points coincide.
TEST_F(BodyTest, UnusableShapesAreRefusedWithAWarningNotACrash) {
    LoadSceneText(R"(
objects:
  - name: Flat
    components: [{Body: {}}, {BoxCollider: {size: [0, 1]}}]
  - name: Dot
    components: [{CircleCollider: {radius: 0}}]
  - name: Line
    components: [{EdgeCollider: {points: [[0, 0], [0, 0]]}}]
)");
    FixedSteps(2);
    EXPECT_FALSE(Get<BoxCollider>("Flat")->simulated());
    EXPECT_FALSE(Get<CircleCollider>("Dot")->simulated());
    EXPECT_FALSE(Get<EdgeCollider>("Line")->simulated());
    EXPECT_TRUE(Logged("Collider has no usable shape", LogLevel::Warning));
    // Fixing the field brings it into the world.
    Get<BoxCollider>("Flat")->size = {1, 1};
    FixedSteps(1);
    EXPECT_TRUE(Get<BoxCollider>("Flat")->simulated());
}

// A behaviour's bad arithmetic must not reach the physics library, which aborts on such a pose.
TEST_F(BodyTest, AnUnusablePoseSetByCodeIsLoggedAndTheBodyStays) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The last value is finite but far out, so a check for NaN and infinity alone would let it
    // through.
    for (Vec2 bad : {Vec2{nan, 0}, Vec2{0, inf}, Vec2{3e7f, 0}}) {
        Floating(1);
        FixedSteps(1);
        Find("Hero")->transform.SetPosition(bad);
        FixedSteps(1);
        EXPECT_TRUE(Logged("non-finite or far-off position", LogLevel::Error));
        EXPECT_NEAR(BodyOf("Hero")->position().x, 0, 1e-4f);
        // The transform reads 5 again, so the refused position was overwritten with the body's own
        // pose.
        EXPECT_NEAR(Find("Hero")->transform.position().y, 5, 1e-4f);
    }
}

TEST_F(BodyTest, ARayTooShortToLeaveItsOriginFindsNothing) {
    Floating(1);
    // Floats near 2e9 are 128 apart, so moving down by 0.001 rounds back to the start and the ray
    // has no length.
    RaycastHit hit = Physics::Raycast({1e6f, 2e9f}, {0, -1}, 1e-3f, LayerMask::GetMask({"Default"}));
    EXPECT_FALSE(hit);
}

TEST_F(BodyTest, GetContactsRefusesAMissingBuffer) {
    Floating(1);
    // The capacity claims room for four contacts while the pointer is null, so the count alone
    // cannot be relied on.
    EXPECT_EQ(BodyOf("Hero")->GetContacts({}, nullptr, 4), 0);
    EXPECT_TRUE(Logged("no buffer", LogLevel::Error));
}

}  // namespace
