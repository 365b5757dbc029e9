// The hero's walking and jumping on the test ground: launch speed and jump height, early release, head
// bumps, ledge and air jumps, refused jumps, the fall cap, analogue input, the down-input layer, the
// platform ground rule, wall suppression and the magnet hook.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeroFixture.h"
#include "engine/core/Project.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/PlayerInput.h"

using Player::AttackType;
using Player::PlayerState;

namespace {

class PlayerMovement : public herotest::HeroFixture {
protected:
    /// A template made in memory, so effect spawns can be found by name.
    static std::shared_ptr<engine::Template> MarkerTemplate(const std::string& name) {
        auto t = std::make_shared<engine::Template>();
        t->name = name;
        t->file = name + ".yaml";
        t->root = YAML::Load("name: " + name);
        return t;
    }
};

TEST_F(PlayerMovement, WakeDerivesGravityAndLaunchSpeedFromHeightAndApexTime) {
    LoadHero();
    EXPECT_FLOAT_EQ(pc->jumpHeight, 3.4375f);
    EXPECT_FLOAT_EQ(pc->timeToJumpApex, 0.36666667f);
    EXPECT_NEAR(pc->gravity(), 51.136364f, 1e-3f);
    EXPECT_NEAR(pc->jumpVelocity(), 18.75f, 1e-4f);
    EXPECT_FLOAT_EQ(pc->jumpStopwatch.duration, pc->timeToJumpApex);
    EXPECT_TRUE(pc->IsGrounded());
    EXPECT_EQ(pc->jumpsLeft(), 2);
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_EQ(pc->Attack(), AttackType::None);
}

TEST_F(PlayerMovement, HeldJumpLaunchesAt18_75AndPeaksAfterTheApexTime) {
    LoadHero();
    Press("Jump");
    EXPECT_NEAR(V().y, 18.75f, 1e-4f);  // the press sets the speed at once
    EXPECT_EQ(Clips(), std::vector<std::string>{"jump"});
    EXPECT_EQ(pc->jumpsLeft(), 1);
    EXPECT_TRUE(pc->IsFirstJump());
    Release("Jump");
    FramesUntilGrounded();
    Frames(2);

    auto [rise, frames] = HeldJump();
    // 3.4375 is the rise of the continuous arc; stepping at 60 Hz loses half a step of gravity over the
    // rise (g * dt * T / 2 = 0.15625), so the hero peaks at 3.28125 after 22 steps (0.367 s).
    EXPECT_NEAR(rise, 3.28125f, 0.02f);
    EXPECT_NEAR(frames / 60.f, 0.3667f, 1.5f / 60.f);
    EXPECT_TRUE(FramesUntilGrounded());
    EXPECT_NEAR(Y(), herotest::kStandY, 0.03f);
    EXPECT_EQ(pc->jumpsLeft(), 2);
}

TEST_F(PlayerMovement, ReleasingEarlyStopsTheRiseAtTheNextStep) {
    LoadHero();
    Press("Jump");
    Frames(5);
    float yAtRelease = Y();
    Release("Jump");
    EXPECT_TRUE(pc->jumpStopwatch.IsFinished());
    Frames(1);
    EXPECT_NEAR(V().y, 0.f, 1e-4f);
    float peak = Y();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, Y());
        EXPECT_LE(V().y, 0.f);
    }
    EXPECT_NEAR(peak, yAtRelease, 1e-4f);  // the rise ended at the release
    EXPECT_LT(peak - herotest::kStandY, 1.5f);
}

TEST_F(PlayerMovement, HeadBumpEndsTheTimedRise) {
    LoadHero("", {-14, herotest::kStandY});
    Press("Jump");
    float peak = Y();
    bool bumped = false;
    for (int f = 0; f < 15; ++f) {
        Frames(1);
        peak = std::max(peak, Y());
        if (pc->ceilingContact()) bumped = true;
    }
    ASSERT_TRUE(bumped);
    EXPECT_TRUE(pc->jumpStopwatch.IsFinished());  // still holding the button
    EXPECT_LE(peak + 0.9f, 3.02f);                // the head stopped at the ceiling's underside
    EXPECT_TRUE(FramesUntilGrounded());
}

TEST_F(PlayerMovement, LedgeCostsAJumpAndTheLastJumpSpawnsTheEffectBelowTheHero) {
    LoadHero("", {-19, herotest::kStandY});
    pc->doubleJumpEffect = MarkerTemplate("Puff");
    Move({-1, 0});
    for (int f = 0; f < 60 && pc->groundContact(); ++f) Frames(1);
    Frames(1);
    ASSERT_FALSE(pc->groundContact());
    EXPECT_EQ(pc->jumpsLeft(), 1);  // walked off: one left

    engine::Vec3 at = hero->transform.position();
    Press("Jump");
    EXPECT_NEAR(V().y, 18.75f, 1e-4f);
    EXPECT_EQ(pc->jumpsLeft(), 0);
    auto* puff = Find("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_NEAR(puff->transform.position().x, at.x, 1e-4f);
    EXPECT_NEAR(puff->transform.position().y, at.y - 1, 1e-4f);
}

TEST_F(PlayerMovement, GroundThenAirJumpLeavesNoneAndFurtherPressesDoNothing) {
    LoadHero();
    pc->doubleJumpEffect = MarkerTemplate("Puff");
    Tap("Jump");
    EXPECT_EQ(Find("Puff"), nullptr);  // the first of two jumps spawns nothing
    Frames(10);
    Press("Jump");
    EXPECT_EQ(pc->jumpsLeft(), 0);
    EXPECT_NE(Find("Puff"), nullptr);
    Release("Jump");
    Frames(3);
    float vy = V().y;
    Press("Jump");
    EXPECT_EQ(V().y, vy);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"jump", "jump"}));
}

TEST_F(PlayerMovement, WithOneJumpNoJumpSpawnsTheDoubleJumpEffect) {
    LoadHero();
    pc->numberOfJumps = 1;
    pc->doubleJumpEffect = MarkerTemplate("Puff");
    Frames(1);  // the next grounded step refills to the new count
    Press("Jump");
    EXPECT_EQ(pc->jumpsLeft(), 0);
    EXPECT_EQ(Find("Puff"), nullptr) << "the puff belongs to the double jump, not yet owned";
}

TEST_F(PlayerMovement, JumpIsRefusedWhileAStandingAttackFreezesMovement) {
    LoadHero();
    Tap("Attack_Zero");
    ASSERT_TRUE(pc->movementFreeze());
    Press("Jump");
    EXPECT_EQ(V().y, 0.f);
    EXPECT_EQ(pc->jumpsLeft(), 2);
    Frames(5);
    EXPECT_NEAR(Y(), herotest::kStandY, 0.02f);
}

TEST_F(PlayerMovement, FallingSpeedIsCappedAtMaxFallSpeed) {
    LoadHero("", {herotest::kLedgeX - 1, herotest::kStandY});
    float slowest = 0;
    for (int f = 0; f < 150; ++f) {
        Frames(1);
        slowest = std::min(slowest, V().y);
        ASSERT_GE(V().y, -pc->maxFallSpeed - 1e-3f) << "frame " << f;
    }
    EXPECT_NEAR(slowest, -26.25f, 1e-3f);
}

TEST_F(PlayerMovement, AnyHorizontalInputIsFullSpeedAndZeroInputCutsTwoThirdsPerStep) {
    LoadHero();
    Move({0.2f, 0});
    EXPECT_EQ(pc->DesiredDirection().x, 1.f);
    Frames(30);
    EXPECT_NEAR(V().x, 7.5f, 1e-3f);
    EXPECT_TRUE(pc->IsMoving());
    Move({0, 0});
    Frames(1);
    EXPECT_NEAR(V().x, 2.5f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(V().x, 2.5f / 3, 1e-3f);

    Move({-0.01f, 0});
    EXPECT_EQ(pc->DesiredDirection().x, -1.f);
    Frames(1);
    EXPECT_EQ(pc->FacingDirection(), -1);
    EXPECT_EQ(Find("Hero/Blade")->transform.localScale.x, -1.f);  // blades mirror with the facing
}

TEST_F(PlayerMovement, DownInputOfHalfOrMoreSwitchesToTheDropThroughLayer) {
    LoadHero();
    const int player = engine::Layers::NameToLayer("Player");
    const int down = engine::Layers::NameToLayer("PlayerDownPlatform");
    struct Case {
        float y;
        int layer;
        float desiredY;
    };
    for (Case c : {Case{-0.5f, down, -0.5f}, Case{-1, down, -1}, Case{-0.49f, player, 0}, Case{0, player, 0},
                   Case{0.9f, player, 0.9f}, Case{-0.7f, down, -0.7f}}) {
        Move({0, c.y});
        EXPECT_EQ(hero->layer(), c.layer) << "y " << c.y;
        EXPECT_EQ(pc->DesiredDirection().y, c.desiredY) << "y " << c.y;
    }
}

TEST_F(PlayerMovement, HoldingDownDropsThroughAOneWayPlatform) {
    LoadHero("", {-6, 3 + herotest::kStandY});
    ASSERT_TRUE(pc->IsGrounded());  // the platform's origin lies a unit below the hero's
    Frames(20);
    EXPECT_NEAR(Y(), 3 + herotest::kStandY, 0.03f);
    Move({0, -1});
    Frames(30);
    EXPECT_LT(Y(), 3.f);
    Move({0, 0});
    EXPECT_TRUE(FramesUntilGrounded());
    EXPECT_NEAR(Y(), herotest::kStandY, 0.03f);
}

TEST_F(PlayerMovement, PlatformCountsAsGroundOnlyWhenItsOriginIsAUnitBelowTheHero) {
    // A platform whose object sits above its own surface never counts as ground.
    LoadHero(R"(  - name: HighOrigin
    position: [20, 4.5]
    layer: Platform
    components: [{BoxCollider: {size: [4, 1], offset: [0, -2], oneWay: true}}])",
             {20, 3 + herotest::kStandY});
    Frames(5);
    EXPECT_LT(Y(), 3 + herotest::kStandY + 0.05f);  // it is standing on it physically
    EXPECT_GT(Y(), 3.f);
    EXPECT_FALSE(pc->groundContact());
    EXPECT_FALSE(pc->IsGrounded());
    EXPECT_FALSE(pc->wallContact());
    EXPECT_FALSE(pc->ceilingContact());
}

TEST_F(PlayerMovement, JumpingUpThroughAPlatformNeverMakesItACeiling) {
    LoadHero("", {-6, herotest::kStandY});
    Press("Jump");
    float peak = Y();
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        peak = std::max(peak, Y());
        EXPECT_FALSE(pc->ceilingContact()) << "frame " << f;
        EXPECT_FALSE(pc->wallContact()) << "frame " << f;
    }
    EXPECT_GT(peak - 0.9f, 3.f);  // the feet rose past the platform top
}

TEST_F(PlayerMovement, WallContactSuppressesTheChangeOnlyTowardsTheWallSide) {
    // Right: the wall's left face. With no input the sign test treats 0 as "right", so nothing changes.
    LoadHero("", {herotest::kWallFaceX - 0.41f, herotest::kStandY});
    Move({1, 0});
    Frames(10);
    Move({0, 0});
    Frames(2);
    ASSERT_TRUE(pc->wallContact());
    body->SetVelocity({-3, 0});
    Frames(1);
    EXPECT_NEAR(V().x, -3.f, 1e-4f);

    // Left: the wall's right face. The same push is cut by two thirds.
    LoadHero("", {herotest::kWallFaceX + 1.41f, herotest::kStandY});
    Move({-1, 0});
    Frames(10);
    Move({0, 0});
    Frames(2);
    ASSERT_TRUE(pc->wallContact());
    body->SetVelocity({3, 0});
    Frames(1);
    EXPECT_NEAR(V().x, 1.f, 1e-4f);
}

TEST_F(PlayerMovement, WalkingIntoTheWallStopsAtItsFace) {
    LoadHero("", {5, herotest::kStandY});
    Move({1, 0});
    Frames(60);
    EXPECT_NEAR(X() + 0.4f, herotest::kWallFaceX, 0.03f);
    EXPECT_NEAR(V().x, 0.f, 1e-3f);
    EXPECT_TRUE(pc->IsGrounded());
}

TEST_F(PlayerMovement, MultiplyJumpHeightKeepsTheLaunchSpeedAndDividesGravity) {
    LoadHero();
    pc->MultiplyJumpHeight(2);
    EXPECT_TRUE(pc->shouldRefresh);
    EXPECT_NEAR(pc->gravity(), 51.136364f, 1e-3f);  // not before the next step
    Frames(1);
    EXPECT_FALSE(pc->shouldRefresh);
    EXPECT_NEAR(pc->gravity(), 51.136364f / 2, 1e-3f);
    EXPECT_NEAR(pc->jumpVelocity(), 18.75f, 1e-4f);
    EXPECT_FLOAT_EQ(pc->jumpStopwatch.duration, 2 * 0.36666667f);
    auto [rise, frames] = HeldJump();
    EXPECT_NEAR(rise, 2 * 3.4375f - 0.15625f, 0.03f);
    EXPECT_NEAR(frames, 44, 1);
    FramesUntilGrounded();

    pc->MultiplyJumpHeight(1);
    Frames(1);
    EXPECT_NEAR(pc->gravity(), 51.136364f, 1e-3f);
    EXPECT_NEAR(pc->jumpVelocity(), 18.75f, 1e-4f);
    EXPECT_FLOAT_EQ(pc->jumpStopwatch.duration, 0.36666667f);
}

TEST_F(PlayerMovement, DialogHoldsTheHeroAndRoutesConfirmAndSkip) {
    LoadHero();
    int interactions = 0, confirms = 0, skips = 0;
    pc->OnInteraction.Subscribe([&] { ++interactions; });
    pc->OnDialogConfirm.Subscribe([&](engine::InputValue v) { confirms += v.isPressed(); });
    pc->OnDialogSkip.Subscribe([&](engine::InputValue) { ++skips; });
    Tap("Interact");
    EXPECT_EQ(interactions, 1);  // the press asks, the release does not
    pc->OnUIConfirm(engine::InputValue{{1, 0}});
    EXPECT_EQ(confirms, 0);  // no dialog: nobody is told

    Move({1, 0});
    Frames(10);
    pc->SetOnDialog(true);
    Frames(3);
    EXPECT_NEAR(V().x, 7.5f / 27, 1e-3f);  // slowing to a stop
    Tap("Jump");
    Tap("Attack_Zero");
    Tap("Interact");
    EXPECT_NEAR(V().y, 0.f, 1e-4f);
    EXPECT_EQ(pc->jumpsLeft(), 2);
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_EQ(interactions, 1);

    // The dialog switches the hero's input to the UI map.
    hero->GetComponent<engine::PlayerInput>()->SwitchCurrentActionMap("UI");
    Tap("UIConfirm");
    Tap("UIStart");
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(skips, 2);  // press and release both carry their value
}

TEST_F(PlayerMovement, DeactivatingTheHeroLetsGoOfHeldInput) {
    LoadHero();
    Press("Jump");
    Press("Attack_Zero");
    Move({1, 0});
    ASSERT_TRUE(pc->IsAttackDown_Zero);
    hero->SetActive(false);
    EXPECT_FALSE(pc->IsAttackDown_Zero);
    EXPECT_EQ(pc->DesiredDirection(), (engine::Vec2{0, 0}));
}

}  // namespace
