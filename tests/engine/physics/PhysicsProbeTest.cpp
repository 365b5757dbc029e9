// A probe's casts against what it gathered give the world's own answers (the same collider, point, normal
// and distance, to the bit, ties included), and a probe that cannot answer asks the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsProbe.h"

using namespace engine;

namespace {

// A walker's surroundings: two floor blocks meeting at x = 3 (top at y = 0), a wall past their end, a
// one-way platform, a slope of two segments, a crate at rest on the floor, and on the floor a trigger and
// a block on a layer the casts leave out.
class PhysicsProbeTest : public gctest::PhysicsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first: the scene names layers, which the engine must already know.
        PhysicsFixture::SetUp();
        LoadSceneText(R"(
objects:
  - {name: FloorA, layer: Ground, position: [0, -0.5], components: [{BoxCollider: {size: [6, 1]}}]}
  - {name: FloorB, layer: Ground, position: [4, -0.5], components: [{BoxCollider: {size: [2, 1]}}]}
  - {name: Wall, layer: Wall, position: [6.5, 1.5], components: [{BoxCollider: {size: [1, 3]}}]}
  - name: Platform
    layer: Platform
    position: [-5, 1]
    components: [{BoxCollider: {size: [2, 0.2], oneWay: true}}]
  - name: Slope
    layer: Ground
    position: [-8, 0]
    components: [{EdgeCollider: {points: [[-2, -1], [0, 0], [1.5, 0.75]]}}]
  - name: Crate
    layer: Ground
    position: [-1, 0.3]
    components: [{Body: {}}, {BoxCollider: {size: [0.5, 0.5]}}]
  - {name: Trigger, layer: Ground, position: [1, 0.5], components: [{BoxCollider: {size: [1, 1], isTrigger: true}}]}
  - {name: Ignored, layer: Enemy, position: [2, 0.4], components: [{BoxCollider: {size: [0.8, 0.8]}}]}
)");
        // The crate starts 0.05 above the floor (its centre at 0.3, half its height 0.25). Left
        // falling, it would still be moving when the casts are made.
        FixedSteps(30);  // the crate settles
    }
};

// The two masks differ only in Platform, which is why a wall cast passes a one-way platform that a
// floor cast lands on. Neither has Enemy, the layer of the block named Ignored.
LayerMask Floor() { return LayerMask::GetMask({"Ground", "Platform", "Wall"}); }
LayerMask Walls() { return LayerMask::GetMask({"Ground", "Wall"}); }

struct Cast {
    enum Kind { Ray, Box, Circle } kind;
    Vec2 from;
    Vec2 size;  // Box: its size; Circle: x is the radius
    Vec2 dir;
    float distance;
    // A function and not a mask: GoogleTest builds the table's values before any SetUp runs, so
    // layer names are looked up only when the cast is made.
    LayerMask (*mask)();
};

struct ProbeCase {
    const char* name;
    Cast cast;
    // The name of the object hit, or "nothing" for a miss.
    const char* expect;  // what the world's cast meets, to show the case tests what it says
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

// The reference answer, straight from Physics. It must stay branch for branch the same as Probed,
// or the two would compare different casts. Boxes are cast at angle 0.
RaycastHit World(const Cast& c) {
    switch (c.kind) {
        case Cast::Ray: return Physics::Raycast(c.from, c.dir, c.distance, c.mask());
        case Cast::Box: return Physics::BoxCast(c.from, c.size, 0, c.dir, c.distance, c.mask());
        case Cast::Circle: return Physics::CircleCast(c.from, c.size.x, c.dir, c.distance, c.mask());
    }
    // Reached only by a kind outside the enum; it keeps every path returning a value.
    return {};
}

RaycastHit Probed(const PhysicsProbe& p, const Cast& c) {
    switch (c.kind) {
        case Cast::Ray: return p.Raycast(c.from, c.dir, c.distance, c.mask());
        case Cast::Box: return p.BoxCast(c.from, c.size, 0, c.dir, c.distance, c.mask());
        case Cast::Circle: return p.CircleCast(c.from, c.size.x, c.dir, c.distance, c.mask());
    }
    return {};
}

// Compares with plain equality, no tolerance, so the probe has to arrive at exactly the world's
// floats. A miss is compared field by field as well.
void ExpectSame(const RaycastHit& world, const RaycastHit& probed) {
    EXPECT_EQ(probed.hit, world.hit);
    EXPECT_EQ(probed.collider, world.collider);
    EXPECT_EQ(probed.point.x, world.point.x);
    EXPECT_EQ(probed.point.y, world.point.y);
    EXPECT_EQ(probed.normal.x, world.normal.x);
    EXPECT_EQ(probed.normal.y, world.normal.y);
    EXPECT_EQ(probed.distance, world.distance);
}

class ProbeTable : public PhysicsProbeTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTable, AnswersAsTheWorldFromWhatItGathered) {
    const ProbeCase& c = GetParam();
    const RaycastHit world = World(c.cast);
    // Without this check a badly placed case could pass by missing in both the world and the
    // probe.
    EXPECT_EQ(world.collider ? world.collider->sceneObject().name : std::string("nothing"), c.expect);
    // Gathered tight around the cast, as a walker does, and over the whole yard.
    const Vec2 end = c.cast.from + c.cast.dir * c.cast.distance;
    // The margin around the cast's path. A box gets its full size plus 0.2 on each side, more than
    // the half it needs. A circle's y size is 0, so only the 0.2 covers its radius of 0.1
    // vertically; a larger radius in the table would need more.
    const Vec2 reach{c.cast.size.x + 0.2f, c.cast.size.y + 0.2f};
    // Gather takes the low corner first, and a downward cast ends below its start, so the corners
    // are sorted. LedgeCircleFindsFloor runs from (4.5, 0.5) to (4.5, -0.2); with a reach of (0.3,
    // 0.2) its area is (4.2, -0.4) to (4.8, 0.7).
    const Vec2 low{std::min(c.cast.from.x, end.x), std::min(c.cast.from.y, end.y)};
    const Vec2 high{std::max(c.cast.from.x, end.x), std::max(c.cast.from.y, end.y)};
    const Vec2 areas[][2] = {{low - reach, high + reach}, {{-12, -4}, {12, 6}}};
    for (const auto& area : areas) {
        // A new probe for each area, so its count of world casts starts at zero.
        PhysicsProbe probe;
        probe.Gather(area[0], area[1]);
        SCOPED_TRACE(probe.gathered());
        ExpectSame(world, Probed(probe, c.cast));
        // Equal answers alone would not do: a probe that passed every cast on to the world would
        // give them too.
        EXPECT_EQ(probe.worldCasts(), 0) << "answered by the world, not from the gathered colliders";
    }
}

// Near misses are paired with hits. WallBoxAhead has its front at 5.8 and travels 0.5 to 6.3, past
// the wall's face at 6; WallBoxShortOfTheWall gets from 5.4 to 5.9. At the seam, x = 3, both floor
// blocks are equally near: the ray meets FloorA, the box and the circle FloorB. Those names record
// the world's pick, and the probe has to break the tie the same way.
INSTANTIATE_TEST_SUITE_P(
    Casts, ProbeTable,
    ::testing::Values(
        ProbeCase{"GroundRay", {Cast::Ray, {0.5f, 0.1f}, {}, {0, -1}, 0.2f, Floor}, "FloorA"},
        ProbeCase{"RayOnTheSeamTakesTheWorldsPick", {Cast::Ray, {3, 0.1f}, {}, {0, -1}, 0.2f, Floor}, "FloorA"},
        ProbeCase{"RayThroughATrigger", {Cast::Ray, {1, 0.5f}, {}, {0, -1}, 1, Floor}, "FloorA"},
        ProbeCase{"RayThroughALayerLeftOut", {Cast::Ray, {2, 0.4f}, {}, {0, -1}, 1, Floor}, "FloorA"},
        ProbeCase{"RayFromInsideTheFloor", {Cast::Ray, {0, -0.2f}, {}, {0, -1}, 1, Floor}, "FloorA"},
        ProbeCase{"RayOntoTheOneWayPlatform", {Cast::Ray, {-5, 1.5f}, {}, {0, -1}, 1, Floor}, "Platform"},
        ProbeCase{"RayOntoTheSlope", {Cast::Ray, {-7.5f, 1}, {}, {0, -1}, 2, Floor}, "Slope"},
        ProbeCase{"RayOntoTheCrate", {Cast::Ray, {-1, 1}, {}, {0, -1}, 1, Floor}, "Crate"},
        ProbeCase{"RaySideways", {Cast::Ray, {4.8f, 1}, {}, {1, 0.3f}, 3, Floor}, "Wall"},
        ProbeCase{"RayIntoNothing", {Cast::Ray, {10, 5}, {}, {0, -1}, 1, Floor}, "nothing"},
        ProbeCase{"WallBoxAhead", {Cast::Box, {5.4f, 0.5f}, {0.8f, 0.8f}, {1, 0}, 0.5f, Walls}, "Wall"},
        ProbeCase{"WallBoxShortOfTheWall", {Cast::Box, {5, 0.5f}, {0.8f, 0.8f}, {1, 0}, 0.5f, Walls}, "nothing"},
        ProbeCase{"WallBoxPassesThePlatformSide", {Cast::Box, {-6.6f, 1}, {0.3f, 0.3f}, {1, 0}, 2, Walls}, "nothing"},
        ProbeCase{"WallBoxPassesTheLayerLeftOut", {Cast::Box, {1, 0.5f}, {0.6f, 0.6f}, {1, 0}, 1, Walls}, "nothing"},
        ProbeCase{"BoxStartingInTheFloor", {Cast::Box, {0, 0}, {0.8f, 0.8f}, {1, 0}, 0.5f, Walls}, "FloorA"},
        ProbeCase{"BoxDownOntoTheSeam", {Cast::Box, {3, 1}, {1, 0.5f}, {0, -1}, 2, Floor}, "FloorB"},
        ProbeCase{"LedgeCircleFindsFloor", {Cast::Circle, {4.5f, 0.5f}, {0.1f, 0}, {0, -1}, 0.7f, Floor}, "FloorB"},
        ProbeCase{"LedgeCirclePastTheEnd", {Cast::Circle, {5.3f, 0.5f}, {0.1f, 0}, {0, -1}, 0.7f, Floor}, "nothing"},
        ProbeCase{"CircleOnTheSeam", {Cast::Circle, {3, 0.5f}, {0.1f, 0}, {0, -1}, 0.7f, Floor}, "FloorB"},
        ProbeCase{"CircleOntoThePlatform", {Cast::Circle, {-4.5f, 2}, {0.1f, 0}, {0, -1}, 2, Floor}, "Platform"},
        ProbeCase{"CircleOntoTheSlope", {Cast::Circle, {-7, 2}, {0.1f, 0}, {0, -1}, 3, Floor}, "Slope"},
        ProbeCase{"CircleThroughATrigger", {Cast::Circle, {1, 1}, {0.1f, 0}, {0, -1}, 2, Floor}, "FloorA"},
        ProbeCase{"CircleIntoNothing", {Cast::Circle, {10, 5}, {0.1f, 0}, {0, -1}, 1, Floor}, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsProbeTest, ACastReachingOutsideTheAreaAsksTheWorld) {
    PhysicsProbe probe;
    probe.Gather({-1, -1}, {1, 1});
    // The box's front starts at 0.4 and meets the wall at x = 6 after 5.6 units, while the
    // gathered area ends at x = 1.
    const Cast far{Cast::Box, {0, 0.5f}, {0.8f, 0.8f}, {1, 0}, 6, Walls};
    ExpectSame(World(far), Probed(probe, far));
    // Only the cast made through the probe counts; those made by World go to Physics directly.
    EXPECT_EQ(probe.worldCasts(), 1);
    EXPECT_EQ(World(far).collider, Get<BoxCollider>("Wall"));
}

TEST_F(PhysicsProbeTest, AfterTheWorldChangesItAsksTheWorld) {
    const Cast down{Cast::Ray, {4, 1}, {}, {0, -1}, 2, Floor};
    PhysicsProbe probe;
    probe.Gather({3, -1}, {5, 2});
    // Shows that the probe can see the block before the change, so the later miss comes from the
    // move.
    ASSERT_EQ(Probed(probe, down).collider, Get<BoxCollider>("FloorB"));
    ASSERT_TRUE(probe.current());

    // A physics step (here carrying a moved collider away) leaves what was gathered behind.
    Find("FloorB")->transform.SetPosition(Vec2{4, -3});
    FixedSteps(1);
    EXPECT_FALSE(probe.current());
    const RaycastHit afterStep = Probed(probe, down);
    ExpectSame(World(down), afterStep);
    // The block's top is now at -2.5 and the ray ends at y = -1.
    EXPECT_FALSE(afterStep.hit);

    // So does a collider going away between steps; its fixture must not be touched again.
    probe.Gather({-2, -1}, {0, 2});
    const Cast crate{Cast::Ray, {-1, 1}, {}, {0, -1}, 2, Floor};
    ASSERT_EQ(Probed(probe, crate).collider, Get<BoxCollider>("Crate"));
    // No step follows, so the probe must notice the removal itself.
    Get<BoxCollider>("Crate")->SetEnabled(false);
    EXPECT_FALSE(probe.current());
    const RaycastHit afterRemoval = Probed(probe, crate);
    ExpectSame(World(crate), afterRemoval);
    // With the crate gone the same ray goes on to the floor's top at y = 0.
    EXPECT_EQ(afterRemoval.collider, Get<BoxCollider>("FloorA"));
    // One after the step and one after the removal. The cast right after the second Gather adds
    // none: gathering again makes the probe current, but does not reset the count.
    EXPECT_EQ(probe.worldCasts(), 2);
}

TEST_F(PhysicsProbeTest, WithoutAGatherItAsksTheWorld) {
    PhysicsProbe probe;
    const Cast down{Cast::Ray, {0, 1}, {}, {0, -1}, 2, Floor};
    ExpectSame(World(down), Probed(probe, down));  // never gathered
    // The corners are given high first, and the probe does not swap them.
    probe.Gather({1, 1}, {-1, -1});                // an empty area gathers nothing
    ExpectSame(World(down), Probed(probe, down));
    EXPECT_EQ(probe.worldCasts(), 2);
}

}  // namespace
