// Ray, box and circle casts and overlap queries: the first hit along the way, layer masks, triggers
// ignored, casts that start inside, and misses.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// Along +x: a trigger at 2, a 1x1 Ground block at 5 (face at 4.5), a 1x1 Wall block at 10 (face at 9.5).
class CastTest : public gctest::PhysicsFixture {
protected:
    // The base SetUp runs before the scene is loaded. No step follows the load, so the queries
    // depend on colliders being in the world as soon as the scene is.
    void SetUp() override {
        PhysicsFixture::SetUp();
        LoadSceneText(R"(
objects:
  - name: Area
    layer: Ground
    position: [2, 0]
    components: [{BoxCollider: {size: [1, 3], isTrigger: true}}]
  - name: Near
    layer: Ground
    position: [5, 0]
    components: [{BoxCollider: {size: [1, 1]}}]
  - name: Far
    layer: Wall
    position: [10, 0]
    components: [{BoxCollider: {size: [1, 1]}}]
)");
    }
    // Gives the base pointer type, so a result can be compared directly with a hit's collider.
    Collider* C(const char* name) { return Get<BoxCollider>(name); }
};

// One row of the cast table. The cast takes its mask as an argument, so the row names the layers
// while the test body builds the mask. The distance is 0 both for a cast that starts inside and
// for a miss, where it is not read.
struct CastCase {
    const char* name;
    std::function<RaycastHit(LayerMask)> cast;
    const char* mask;    // "both", "wall"
    const char* expect;  // object hit, or nullptr for a miss
    float distance;
};

// Gives the parameterised test the scene and helpers of CastTest.
class CastTable : public CastTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastTable, FirstHitAlongTheWay) {
    const CastCase& c = GetParam();
    // Any text other than "wall" selects both layers, so a misspelt mask in a new row would
    // silently widen the cast.
    LayerMask mask = std::string(c.mask) == "wall" ? Mask({"Wall"}) : Mask({"Ground", "Wall"});
    RaycastHit hit = c.cast(mask);
    // A miss must also leave the collider null, so callers may test either. The return skips the
    // checks that need a struck face.
    if (!c.expect) {
        EXPECT_FALSE(hit);
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C(c.expect));
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    // A cast that starts inside its target has distance 0 and crosses no face, so normal and point
    // are left unchecked.
    if (c.distance > 0) {
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);  // the struck face looks back at the caster
        EXPECT_NEAR(hit.normal.y, 0, 1e-3f);
        // Wrapping the name in std::string compares the text; two plain char pointers would
        // compare addresses.
        EXPECT_NEAR(hit.point.x, c.expect == std::string("Near") ? 4.5f : 9.5f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Casts, CastTable,
                         ::testing::Values(CastCase{"RayNear",
                                                    [](LayerMask m) {
                                                        // The ray passes through the trigger, which spans
                                                        // 1.5 to 2.5 and lies on the Ground layer in this
                                                        // mask. The 4.5 therefore shows that triggers are
                                                        // skipped for being triggers, not by layer.
                                                        return Physics::Raycast({0, 0}, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 4.5f},
                                           CastCase{"RayUnnormalisedDir",
                                                    [](LayerMask m) {
                                                        // The direction has length 3, yet the distance stays
                                                        // in world units. Measured in multiples of the
                                                        // direction it would be 1.5.
                                                        return Physics::Raycast({0, 0.2f}, {3, 0}, 20, m);
                                                    },
                                                    "both", "Near", 4.5f},
                                           CastCase{"RayMaskSkipsNear",
                                                    [](LayerMask m) {
                                                        // The same ray as the first row; with Ground masked
                                                        // out it passes through Near and reaches the face at
                                                        // 9.5.
                                                        return Physics::Raycast({0, 0}, {1, 0}, 20, m);
                                                    },
                                                    "wall", "Far", 9.5f},
                                           CastCase{"RayTooShort",
                                                    [](LayerMask m) {
                                                        // Stops 0.1 short of the face at 4.5, so the length
                                                        // limit itself is under test.
                                                        return Physics::Raycast({0, 0}, {1, 0}, 4.4f, m);
                                                    },
                                                    "both", nullptr, 0},
                                           CastCase{"RayFromInside",
                                                    [](LayerMask m) {
                                                        // The origin is the centre of Near: the collider
                                                        // around the start is reported at distance 0, not
                                                        // skipped in favour of Far.
                                                        return Physics::Raycast({5, 0}, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 0},
                                           CastCase{"RayWrongWay",
                                                    [](LayerMask m) {
                                                        return Physics::Raycast({0, 0}, {-1, 0}, 20, m);
                                                    },
                                                    "both", nullptr, 0},
                                           CastCase{"RayZeroDir",
                                                    [](LayerMask m) {
                                                        // A zero vector has no direction to normalise and
                                                        // has to come back as a plain miss.
                                                        return Physics::Raycast({0, 0}, {0, 0}, 20, m);
                                                    },
                                                    "both", nullptr, 0},
                                           CastCase{"BoxNear",
                                                    [](LayerMask m) {
                                                        // The distance is how far the box's centre travels:
                                                        // the face at 4.5 less the half width 0.5 gives 4.
                                                        return Physics::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 4.f},
                                           CastCase{"BoxGrazesCorner",
                                                    [](LayerMask m) {
                                                        // The box covers y from 0.4 to 1.4 and the block
                                                        // ends at 0.5, so an overlap of 0.1 is enough for a
                                                        // hit.
                                                        return Physics::BoxCast({0, 0.9f}, {1, 1}, 0, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 4.f},
                                           CastCase{"BoxMask",
                                                    [](LayerMask m) {
                                                        return Physics::BoxCast({0, 0}, {1, 1}, 0, {1, 0}, 20, m);
                                                    },
                                                    "wall", "Far", 9.f},
                                           CastCase{"BoxRotated45",
                                                    [](LayerMask m) {
                                                        // Turned by 45 degrees, the box leads with a corner
                                                        // half a diagonal from its centre, so it touches
                                                        // after 4.5 - 0.7071, about 3.79.
                                                        return Physics::BoxCast({0, 0}, {1, 1}, 45, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 4.5f - 0.7071f},
                                           CastCase{"BoxStartsOverlapping",
                                                    [](LayerMask m) {
                                                        // The leading side starts at 4.7, already 0.2 past
                                                        // the block's face, so the cast hits without
                                                        // travelling.
                                                        return Physics::BoxCast({4.2f, 0}, {1, 1}, 0, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 0},
                                           CastCase{"BoxPassesAbove",
                                                    [](LayerMask m) {
                                                        // The lower side runs at y = 0.7, clear of the
                                                        // block's top at 0.5. Together with the grazing row
                                                        // this brackets the height of the swept box.
                                                        return Physics::BoxCast({0, 1.2f}, {1, 1}, 0, {1, 0}, 20, m);
                                                    },
                                                    "both", nullptr, 0},
                                           CastCase{"CircleNear",
                                                    [](LayerMask m) {
                                                        return Physics::CircleCast({0, 0}, 0.5f, {1, 0}, 20, m);
                                                    },
                                                    "both", "Near", 4.f},
                                           CastCase{"CircleShort",
                                                    [](LayerMask m) {
                                                        // Contact needs 4 units of travel and 3.9 are
                                                        // allowed. A limit wrongly applied to the leading
                                                        // edge, which reaches 4.4, would also miss, but one
                                                        // that added the radius twice would hit.
                                                        return Physics::CircleCast({0, 0}, 0.5f, {1, 0}, 3.9f, m);
                                                    },
                                                    "both", nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastTest, CircleCastDownReportsTheTopFace) {
    // From y = 3 the centre travels 2.4 before the circle of radius 0.1 rests on the top face at
    // 0.5.
    RaycastHit hit = Physics::CircleCast({5, 3}, 0.1f, {0, -1}, 5, Mask({"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, C("Near"));
    EXPECT_NEAR(hit.distance, 2.4f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    // The point lies on the struck surface; the circle's centre at that moment is at y = 0.6.
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
}

TEST_F(CastTest, OverlapQueriesIgnoreTriggersAndRespectMasks) {
    LayerMask any = Physics::AllLayers();
    // Near covers x from 4.5 to 5.5 and y from -0.5 to 0.5, so this point is just inside and the
    // next is 0.1 outside.
    EXPECT_EQ(Physics::OverlapPoint({5.4f, 0.4f}, any), C("Near"));
    EXPECT_EQ(Physics::OverlapPoint({5.6f, 0}, any), nullptr);
    EXPECT_EQ(Physics::OverlapPoint({2, 0}, any), nullptr);  // only a trigger there
    EXPECT_EQ(Physics::OverlapPoint({5, 0}, Mask({"Wall"})), nullptr);
    // The size is the full width: the left side is at 6 - 0.6 = 5.4, inside the block. Moved to
    // 6.2 it is at 5.6 and misses.
    EXPECT_EQ(Physics::OverlapBox({6, 0}, {1.2f, 0.5f}, 0, any), C("Near"));
    EXPECT_EQ(Physics::OverlapBox({6.2f, 0}, {1.2f, 0.5f}, 0, any), nullptr);
    EXPECT_EQ(Physics::OverlapBox({6.2f, 0}, {0.2f, 2}, 0, any), nullptr);
    // The angle is in degrees. The half height of 1 now leans left by sin 60, about 0.87, which
    // takes the tip to roughly x = 5.33, past the block's side at 5.5.
    EXPECT_EQ(Physics::OverlapBox({6.2f, 0}, {0.2f, 2}, 60, any), C("Near"));  // tipped over, it reaches back
}

TEST_F(CastTest, QueriesSeeAColliderTheStepAfterItsObjectMoved) {
    Find("Near")->transform.SetPosition(Vec2{7, 0});
    // The step carries the new transform into the physics world before the query.
    FixedSteps(1);
    // The moved block's face is at 7 - 0.5 = 6.5; a query against the old pose would answer 4.5.
    EXPECT_NEAR(Physics::Raycast({0, 0}, {1, 0}, 20, Physics::AllLayers()).distance, 6.5f, 1e-3f);
}

}  // namespace
