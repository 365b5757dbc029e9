// World and local placement through parents, mirroring and reparenting.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

// Each test loads a small scene from inline YAML, finds its objects by path and compares world and
// local poses read back through their transforms. The checks cover both directions: local values
// composed up through the parents, and a world position or a new parent turned back into local
// values.
class Transforms : public gctest::EngineFixture {};

static void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(Transforms, WorldPositionComposesParents) {
    LoadSceneText(R"(
objects:
  - name: P
    position: [10, 0]
    rotation: 90
    scale: [2, 2]
    children: [{name: C, position: [1, 0]}]
  - name: M
    position: [5, 5]
    scale: [-1, 1]
    children: [{name: C, position: [2, 1]}]
)");
    // The local offset (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2), then moved by
    // the parent's (10, 0).
    ExpectNear(Find("P/C")->transform.position().xy(), {10, 2});
    EXPECT_NEAR(Find("P/C")->transform.rotation(), 90, 1e-4f);
    ExpectNear(Find("P/C")->transform.right(), {0, 1});
    // A negative scale mirrors the children; right() follows rotation only.
    ExpectNear(Find("M/C")->transform.position().xy(), {3, 6});
    ExpectNear(Find("M/C")->transform.right(), {1, 0});
    EXPECT_FLOAT_EQ(Find("M/C")->transform.lossyScale().x, -1);
}

TEST_F(Transforms, SetParentKeepsOrResetsTheWorldPose) {
    LoadSceneText(
        "objects: [{name: P, position: [3, 4], rotation: 30}, {name: A, position: [1, 1]}, {name: B, position: [1, "
        "1]}]");
    auto& p = Find("P")->transform;
    auto& a = Find("A")->transform;
    a.SetParent(&p, true);
    // Keeping the world pose means A's local values are rewritten to cancel P's offset and its 30
    // degrees.
    ExpectNear(a.position().xy(), {1, 1});
    EXPECT_NEAR(a.rotation(), 0, 1e-4f);
    EXPECT_EQ(Find("P/A"), &a.object());
    auto& b = Find("B")->transform;
    b.SetParent(&p, false);
    // Without keeping the pose, the local (1, 1) stays as it was and now counts from P.
    ExpectNear(b.localPosition.xy(), {1, 1});
    a.Detach();
    ExpectNear(a.position().xy(), {1, 1});
    EXPECT_EQ(a.parent(), nullptr);
    // A parent cannot move under its own child.
    p.SetParent(&b, true);
    // B is already P's child, so this would close a loop: the call logs an error and leaves P a
    // root.
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_TRUE(Logged("own descendant", LogLevel::Error));
}

TEST_F(Transforms, SetPositionWritesLocalThroughTheParent) {
    LoadSceneText("objects: [{name: P, position: [2, 0], scale: [2, 1], children: [{name: C}]}]");
    auto& c = Find("P/C")->transform;
    c.SetPosition(Vec2{6, 3});
    // The parent's offset comes off first, then its scale: x is (6 - 2) / 2 = 2, y is (3 - 0) / 1
    // = 3.
    ExpectNear(c.localPosition.xy(), {2, 3});
    ExpectNear(c.position().xy(), {6, 3});
}
