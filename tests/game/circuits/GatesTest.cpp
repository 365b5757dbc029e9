// Switches, two-phase doors, sliding gates and platforms, through scenes built from the game's templates.
#include <gtest/gtest.h>

#include <string>

#include "CircuitFixture.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/circuits/DoorController.h"
#include "game/circuits/NormalGateController.h"
#include "game/circuits/PlatformController.h"
#include "game/circuits/Switch.h"
#include "game/enemies/EnemyHealth.h"
#include "support/Probe.h"

namespace circuittest {
namespace {

// Runs switches, doors, sliding gates and platforms one at a time in small scenes written as text.
// Blade colliders, TakeHit and SetGateState supply the input, and the tests read back counters,
// flags, sprites and positions. The door tests share a fixture that loads a new door each time and
// can break its shell. The two sliding gate tests share one scene, in which the slab, its open
// mark and the controller stand at different places.
constexpr int kZero = Player::PlayerAttack::kZero;
constexpr int kOne = Player::PlayerAttack::kOne;

using Gates = CircuitFixture;

// With an interval of 1 the strikes fall at 0, 0.5 and 1.1 seconds, and the first and last fire.
// The last comes just 0.6 seconds after the refused one, so a refused strike does not restart the
// cool-down.
TEST_F(Gates, ASwitchStruckTwiceInsideItsCooldownFiresOnce) {
    LoadSceneText(std::string(R"(
objects:
  - name: Lever
    template: circuits/Switch
    set: {Switch.interval: 1, Switch.OnAttacked: [{target: {ref: Listener}, component: Probe, method: Ping}]}
  - {name: Listener, components: [Probe]}
  - {name: Root, components: [{BoxCollider: {isTrigger: true}}, PlayerAttack]}
)") + kBlade);
    auto* lever = Get<Switch>("Lever");
    auto* probe = Get<gctest::Probe>("Listener");
    auto& edge = *Find("Blade/Edge")->GetComponent<engine::Collider>();
    // Root carries PlayerAttack on the same object as its collider and has no parent. The real
    // blade's collider sits on a child of the object with the attack.
    lever->OnTriggerEnter(*Find("Root")->GetComponent<engine::Collider>());
    EXPECT_EQ(probe->pings, 0) << "a collider on a root object is no blade";
    lever->OnTriggerEnter(edge);
    EXPECT_EQ(Find("Lever")->GetComponent<engine::SpriteRenderer>()->sprite->name, "circuit/switch_on");
    Seconds(0.5f);
    lever->OnTriggerEnter(edge);
    EXPECT_EQ(probe->pings, 1);
    Seconds(0.6f);
    // The sprite goes back by itself when the cool-down ends, before the next strike.
    EXPECT_EQ(Find("Lever")->GetComponent<engine::SpriteRenderer>()->sprite->name, "circuit/switch_off");
    lever->OnTriggerEnter(edge);
    EXPECT_EQ(probe->pings, 2) << "any bit triggers it once the cool-down is over";
}

// A door dies twice: first its shell, then the core behind it. deathCount tells the phases apart
// and falls back to 0 when the core closes.
class Doors : public CircuitFixture {
protected:
    void SetUp() override {
        CircuitFixture::SetUp();
        LoadSceneText(R"(
objects:
  - {name: Door, template: circuits/Door, position: [0, 0]}
)");
        door = Get<DoorController>("Door");
        health = Get<EnemyHealth>("Door");
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them.
        ASSERT_TRUE(door && health);
    }
    // Matches part of the name, so a spawned copy with a longer name counts as well. Objects
    // already on their way out are skipped.
    int Bursts() {
        int n = 0;
        for (auto& r : rt().roots())
            if (r->name.find("TargetBurst") != std::string::npos && !r->IsDestroying()) ++n;
        return n;
    }
    // Needs a door whose shell is up and whose deathCount is 0. A failed ASSERT leaves just this
    // helper, and the calling test goes on.
    void BreakShell() {
        health->TakeHit(kZero, 4, -2);
        ASSERT_EQ(door->deathCount, 1);
        // The core appears once bufferTime has passed; the extra 0.05 seconds are about three
        // frames of margin.
        Seconds(door->bufferTime + 0.05f);
        ASSERT_TRUE(Find("Door/Core")->activeSelf());
    }
    DoorController* door = nullptr;
    EnemyHealth* health = nullptr;
};

TEST_F(Doors, TheWrongBitClosesTheCoreAndTheShellMustBeBrokenAgain) {
    EXPECT_FALSE(Find("Door/Core")->activeSelf());
    BreakShell();
    EXPECT_EQ(Bursts(), 0) << "the shell breaks without the door's death effect";
    EXPECT_EQ(health->type, EnemyHealth::EnemyType::ZeroShield);
    EXPECT_TRUE(health->onlyChargeCanKill);

    // A wrong bit on the core undoes the whole phase within the hit: the core is hidden, the count
    // returns to 0, and the health is a living shield that needs no charged blow.
    health->TakeHit(kOne, 4, -2);
    EXPECT_TRUE(Shows("Door", "Door Close"));
    EXPECT_FALSE(Find("Door/Core")->activeSelf());
    EXPECT_EQ(door->deathCount, 0);
    EXPECT_EQ(health->type, EnemyHealth::EnemyType::Shield);
    EXPECT_FALSE(health->onlyChargeCanKill);
    EXPECT_TRUE(health->IsAlive());

    BreakShell();  // the second core phase adds a second OnWrong listener
    health->TakeHit(kZero, 2, -2);
    EXPECT_TRUE(health->IsAlive()) << "an uncharged blow does not finish the core";
    health->TakeHit(kZero, 4, -2);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(door->deathCount, 2);
    EXPECT_FALSE(Find("Door")->GetComponent<engine::BoxCollider>()->enabled()) << "the way is open";
    EXPECT_FALSE(Find("Door/Core")->activeSelf());
    // The burst is counted after a frame has run since the fatal blow.
    Frames(1);
    EXPECT_EQ(Bursts(), 1) << "its final destruction shows the death effect";
}

TEST_F(Doors, AWrongBitRaisedToSeveralListenersActsOnce) {
    BreakShell();
    health->TakeHit(kOne, 4, -2);
    BreakShell();
    health->TakeHit(kOne, 4, -2);  // two OnWrong listeners now
    // The blow calls both listeners, one from each core phase. The second call finds the core
    // already closed and must not change the count or the health again.
    EXPECT_EQ(door->deathCount, 0);
    EXPECT_EQ(health->type, EnemyHealth::EnemyType::Shield);
    EXPECT_TRUE(health->IsAlive());
}

// A slab that slides right from x 0 towards x 3, its controller far away at x 10; the hero stands in its way.
const char* kSlidingScene = R"(
objects:
  - name: Floor
    position: [0, -0.5]
    components: [{BoxCollider: {size: [40, 1]}}]
    layer: Ground
  - template: player/Hero
    name: Hero
    position: [2, 0.91]
  - name: Slide
    position: [10, 0]
    components: [{NormalGateController: {gateTransform: {ref: Slab}, targetGateTransform: {ref: OpenMark}, moveSpeed: 3}}]
  - name: Slab
    position: [0, 1.6]
    layer: Wall
    components: [{Body: {bodyType: Kinematic}}, {BoxCollider: {size: [1, 3]}}]
  - {name: OpenMark, position: [3, 1.6]}
)";

TEST_F(Gates, ASlidingGateReversedMidwayTurnsRoundAfterPushingTheHero) {
    LoadSceneText(kSlidingScene);
    Frames(30);  // the hero settles on the floor
    auto* slide = Get<NormalGateController>("Slide");
    engine::SceneObject* slab = Find("Slab");
    engine::SceneObject* hero = Find("Hero");
    const float heroStart = hero->transform.position().x;
    slide->SetGateState(true);
    Frames(40);  // 2 units at 3 units a second: the slab has met the hero and pushed it
    const float slabMid = slab->transform.position().x;
    // 40 frames are 2/3 of a second, and at 3 units a second the slab covers 2 units.
    EXPECT_NEAR(slabMid, 2.0f, 0.1f);
    EXPECT_GT(hero->transform.position().x, heroStart + 0.5f);
    // Of the 0.85, 0.5 is half the slab's width; the other 0.35 is the least room the hero's own
    // half must have.
    EXPECT_GE(hero->transform.position().x, slabMid + 0.85f) << "the hero is pushed, not overlapped";
    slide->SetGateState(false);
    Frames(5);
    EXPECT_LT(slab->transform.position().x, slabMid) << "turned round";
    // FramesUntil gives 0 when the condition already holds and -1 when time runs out. Above 0
    // therefore means that the reversal cleared _finished and that the slab then arrived in time.
    ASSERT_GT(FramesUntil([&] { return slide->_finished; }), 0);
    EXPECT_NEAR(slab->transform.position().x, 0, 1e-4) << "closed is where the slab started, not the controller";
    EXPECT_EQ(Find("Slide")->layer(), 0);
}

TEST_F(Gates, ALockedSlidingGateRefusesOrders) {
    LoadSceneText(kSlidingScene);
    auto* slide = Get<NormalGateController>("Slide");
    slide->SetGateLocked(true);
    slide->SetGateState(true);
    // Unlocked, the slab would cover 1.5 units in these 30 frames.
    Frames(30);
    EXPECT_TRUE(Logged("This gate is locked so SetGateState will be ignored.", engine::LogLevel::Info));
    EXPECT_NEAR(Find("Slab")->transform.position().x, 0, 1e-5);
    EXPECT_FALSE(slide->open);
    slide->SetGateLocked(false);
    // The order is given anew, because the one made under the lock was ignored.
    slide->SetGateState(true);
    ASSERT_GT(FramesUntil([&] { return slide->_finished; }), 0);
    EXPECT_NEAR(Find("Slab")->transform.position().x, 3, 1e-4);
}

TEST_F(Gates, APlatformTakesItsWidthOnSpriteAndCollider) {
    LoadSceneText(R"(
objects:
  - {name: Lift, template: circuits/Lift, set: {"Platform:PlatformController.size": 3}}
)");
    auto* platform = Get<PlatformController>("Lift/Platform");
    auto* edge = Find("Lift/Platform")->GetComponent<engine::EdgeCollider>();
    ASSERT_EQ(edge->points.size(), 2u);
    // The edge is centred on the platform, so a width of 3 runs from -1.5 to 1.5.
    EXPECT_FLOAT_EQ(edge->points[0].x, -1.5f);
    EXPECT_FLOAT_EQ(edge->points[1].x, 1.5f);
    EXPECT_FLOAT_EQ(edge->points[1].y, 0);
    platform->size = 5;
    // A new size is applied to the sprite by this call; the height of 0.5 stays as it was.
    platform->UpdateSize();
    EXPECT_FLOAT_EQ(Find("Lift/Platform")->GetComponent<engine::SpriteRenderer>()->size.x, 5);
    EXPECT_FLOAT_EQ(Find("Lift/Platform")->GetComponent<engine::SpriteRenderer>()->size.y, 0.5f);
}

}  // namespace
}  // namespace circuittest
