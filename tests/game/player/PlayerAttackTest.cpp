// The bit attacks: the standing combo and its windows, the run slash, charged releases on the ground and in
// the air, handing the charge over between the two buttons, the ability flags and their enabler areas.
#include <gtest/gtest.h>

#include "HeroFixture.h"

using Player::AttackType;
using Player::PlayerState;
using Strings = std::vector<std::string>;

namespace {

// Each test injects button presses and reads back the state, the attack type, the switched-on
// blade and the recorded clips. A press acts inside Tap or Press, so expectations right after it
// need no frame; time passes only through Frames, at 60 per second. In the standing combo the step
// chooses the attack type and the clip, while the button chooses the blade's _Zero or _One ending.
// LoadHero clears the recorded sounds, so clip lists start empty.
class PlayerAttacks : public herotest::HeroFixture {};

TEST_F(PlayerAttacks, TapsAboutAQuarterSecondApartRunTheComboAndTheFourthIsIgnored) {
    LoadHero();
    struct Step {
        AttackType type;
        const char* blade;
        const char* clip;
    };
    const Step chain[] = {{AttackType::SingleSlash, "ComboSingle_Zero", "slash0"},
                          {AttackType::DoubleSlash, "ComboDouble_One", "slash1"},
                          {AttackType::TripleSlash, "ComboTriple_Zero", "slash2"}};
    // Mixing the buttons separates step from bit: the second press is One, so it gives
    // ComboDouble_One, yet still plays slash1 as the second step.
    const char* buttons[] = {"Attack_Zero", "Attack_One", "Attack_Zero"};
    Strings clips;
    for (int i = 0; i < 3; ++i) {
        Tap(buttons[i]);
        clips.push_back(chain[i].clip);
        EXPECT_EQ(pc->State(), PlayerState::Attack) << i;
        EXPECT_EQ(pc->Attack(), chain[i].type) << i;
        EXPECT_EQ(ActiveBlades(), Strings{chain[i].blade}) << i;
        EXPECT_TRUE(pc->movementFreeze()) << i;
        // Nine frames fall between the single slash's cooldown (7/60 s) and its end (17/60 s), so
        // the next tap continues the chain. A longer wait would start it over.
        Frames(9);  // 0.15 s
    }
    Tap("Attack_One");  // inside the triple slash's cooldown
    EXPECT_EQ(pc->Attack(), AttackType::TripleSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"ComboTriple_Zero"});
    EXPECT_EQ(Clips(), clips);

    // Nine frames already ran after the third tap, so 26 more make 35, one past the window.
    Frames(34 - 9 + 1);  // the triple slash's window is 34/60 s
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_EQ(pc->Attack(), AttackType::None);
    EXPECT_TRUE(ActiveBlades().empty());
    EXPECT_FALSE(pc->movementFreeze());
    EXPECT_TRUE(pc->canAttack());  // ending resets the stopwatch
}

// Traces both sides of the single slash's window: a tap at frame 3 is dropped, not queued, and a
// tap at frame 23 finds the chain over. That second one gives a single slash again, with the blade
// of the button now pressed.
TEST_F(PlayerAttacks, TapsInsideTheCooldownAreIgnoredAndAfterTheEndStartOver) {
    LoadHero();
    Tap("Attack_Zero");
    Frames(3);  // 3/60 s < 7/60 s
    EXPECT_FALSE(pc->canAttack());
    Tap("Attack_Zero");
    EXPECT_EQ(pc->Attack(), AttackType::SingleSlash);
    EXPECT_EQ(Clips().size(), 1u);
    Frames(20);  // past 17/60 s: the single slash ended
    ASSERT_EQ(pc->State(), PlayerState::Movement);
    Tap("Attack_One");
    EXPECT_EQ(pc->Attack(), AttackType::SingleSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"ComboSingle_One"});
    EXPECT_EQ(Clips(), (Strings{"slash0", "slash0"}));
}

TEST_F(PlayerAttacks, StandingComboHoldsTheHeroInPlace) {
    LoadHero();
    Tap("Attack_Zero");
    // The direction is set once and never sent again, so the later walk shows that input given
    // during the freeze is kept.
    Move({1, 0});
    Tap("Jump");
    Frames(10);
    EXPECT_NEAR(X(), 0.f, 1e-3f);
    EXPECT_NEAR(Y(), herotest::kStandY, 0.02f);
    Frames(10);  // the combo ended: the held direction walks
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    // At 7.5 units per second a frame covers at most 0.125, so passing 0.5 takes more than four
    // frames of walking.
    Frames(5);
    EXPECT_GT(X(), 0.5f);
}

TEST_F(PlayerAttacks, RunSlashWhileMovingEndsWhenTheDirectionIsReleased) {
    LoadHero();
    Move({1, 0});
    // The hero must already be moving when the button goes down; the same press from standing
    // starts the combo and freezes movement.
    Frames(5);
    Tap("Attack_One");
    EXPECT_EQ(pc->Attack(), AttackType::RunSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"Run_One"});
    EXPECT_FALSE(pc->movementFreeze());
    Frames(3);
    EXPECT_NEAR(V().x, 7.5f, 1e-2f);  // keeps running
    EXPECT_EQ(pc->Attack(), AttackType::RunSlash);
    Move({0, 0});
    Frames(1);
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_TRUE(ActiveBlades().empty());
}

TEST_F(PlayerAttacks, ChargedReleaseOnTheGroundGivesTheGroundChargedBlade) {
    LoadHero();
    Press("Attack_One");
    EXPECT_EQ(pc->Attack(), AttackType::SingleSlash);
    EXPECT_TRUE(pc->IsAttackDown_One);
    // The press itself starts a single slash, which ends after 17 frames, so the release at frame
    // 31 finds the hero back in Movement while the button still charges.
    Frames(31);  // > AttackChargeTime of game time
    ASSERT_EQ(pc->State(), PlayerState::Movement);
    Release("Attack_One");
    EXPECT_FALSE(pc->IsAttackDown_One);
    // The charged ground attack shares the TripleSlash type with the combo's third step; only the
    // blade and the slash3 clip tell them apart.
    EXPECT_EQ(pc->Attack(), AttackType::TripleSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"GroundCharged_One"});
    EXPECT_TRUE(pc->movementFreeze());
    EXPECT_EQ(Clips(), (Strings{"slash0", "slash3"}));
}

TEST_F(PlayerAttacks, ShortHoldReleasesNothing) {
    LoadHero();
    Press("Attack_Zero");
    // Twenty frames outlast the single slash (17/60 s) but fall short of a charge, so any attack
    // seen after the release would have come from the release itself.
    Frames(20);
    Release("Attack_Zero");
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_EQ(Clips(), Strings{"slash0"});
}

TEST_F(PlayerAttacks, ChargedReleaseInTheAirGivesTheAirChargedBlade) {
    LoadHero();
    // Jump stays held on purpose. Letting go stops the rise at the next step, and the hero would
    // land long before the 31 charging frames are over; a held jump peaks only after about 22
    // frames.
    Press("Jump");
    Frames(2);
    Press("Attack_One");
    EXPECT_EQ(pc->Attack(), AttackType::SpinSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"Spin_One"});
    Frames(31);
    ASSERT_FALSE(pc->IsGrounded());
    Release("Attack_One");
    EXPECT_EQ(pc->Attack(), AttackType::AirSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"AirCharged_One"});
    EXPECT_EQ(Clips(), (Strings{"jump", "slash0", "slash3"}));
    EXPECT_TRUE(FramesUntilGrounded());
    EXPECT_EQ(pc->State(), PlayerState::Movement);  // landing ends an air attack
    EXPECT_TRUE(ActiveBlades().empty());
}

TEST_F(PlayerAttacks, ReleasingOneButtonHandsTheChargeToTheOtherStillHeld) {
    LoadHero();
    Press("Attack_Zero");
    // Ten frames put the second press past the single slash's cooldown but before its end, so it
    // continues to the double slash.
    Frames(10);
    Press("Attack_One");  // Zero charges: One only attacks
    EXPECT_TRUE(pc->IsAttackDown_Zero);
    EXPECT_FALSE(pc->IsAttackDown_One);
    EXPECT_EQ(pc->Attack(), AttackType::DoubleSlash);
    // 10 + 21 gives Zero 31 held frames, enough for a charge.
    Frames(21);
    Release("Attack_Zero");
    EXPECT_EQ(pc->Attack(), AttackType::TripleSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"GroundCharged_Zero"});
    EXPECT_TRUE(pc->IsAttackDown_One);
    // The time One was held alongside Zero does not count, so it needs a full 31 frames of its own
    // below.
    EXPECT_FLOAT_EQ(pc->LastAttackTimeStamp_One(), engine::Time::time());  // One's charge starts now

    Frames(31);  // 31/60 s: still inside the triple slash's cooldown
    ASSERT_FALSE(pc->canAttack());
    Release("Attack_One");  // a charged release interrupts the running attack regardless of its cooldown
    EXPECT_EQ(pc->Attack(), AttackType::TripleSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"GroundCharged_One"});
    EXPECT_EQ(Clips(), (Strings{"slash0", "slash1", "slash3", "slash3"}));
}

TEST_F(PlayerAttacks, TripleSlashReadyBeforeItsEndLogsTheBreakAndRestartsWithThePressedBit) {
    LoadHero();
    // At 0.1 s (6 frames) the cooldown is over when the tap comes 9 frames into the triple slash,
    // while the attack still runs. With the usual tuning that tap would be ignored.
    pc->ComboTripleStopwatch.cooldown = 0.1f;  // a scene tuning where the triple slash has a successor window
    Tap("Attack_Zero");
    Frames(9);
    Tap("Attack_Zero");
    Frames(9);
    Tap("Attack_Zero");
    ASSERT_EQ(pc->Attack(), AttackType::TripleSlash);
    Frames(9);
    Tap("Attack_One");
    EXPECT_TRUE(Logged("Wrong!!!! Combo System Break on TripleSlash", engine::LogLevel::Error));
    EXPECT_EQ(pc->Attack(), AttackType::TripleSlash);
    EXPECT_EQ(ActiveBlades(), Strings{"ComboTriple_One"});
    EXPECT_FALSE(pc->canAttack());  // split again
    EXPECT_EQ(Clips().size(), 3u);  // no sound for the restart
}

TEST_F(PlayerAttacks, WithoutAttackAbilityButtonsOnlyTrackTheCharge) {
    // The hero wakes inside an enabler area that takes attacks away.
    LoadHero(R"(  - name: NoAttacks
    position: [0, 1]
    layer: IsTrigger
    components:
      - BoxCollider: {isTrigger: true, size: [3, 3]}
      - AttackEnabler: {_attackAbility: false, _groundSpecialAttackAbility: false, _airSpecialAttackAbility: true})");
    // The area spans x -1.5 to 1.5 around the hero's start, so the settling frames in LoadHero are
    // enough for it to act. The three flags are set separately: the air special stays on.
    ASSERT_FALSE(pc->attackAbility());
    EXPECT_FALSE(pc->groundSpecialAttackAbility());
    EXPECT_TRUE(pc->airSpecialAttackAbility());
    Press("Attack_Zero");
    EXPECT_TRUE(pc->IsAttackDown_Zero);
    // Forty frames exceed the 31 that charge elsewhere, so it is the missing ability, not a short
    // hold, that keeps the release from attacking.
    Frames(40);
    Release("Attack_Zero");
    EXPECT_FALSE(pc->IsAttackDown_Zero);
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_TRUE(Clips().empty());
    EXPECT_TRUE(ActiveBlades().empty());

    pc->SetAttackAbility(true);
    Tap("Attack_Zero");
    EXPECT_EQ(pc->Attack(), AttackType::SingleSlash);
}

TEST_F(PlayerAttacks, DoubleJumpEnablerGivesTwoJumps) {
    LoadHero(R"(  - name: Wings
    position: [3, 1]
    layer: IsTrigger
    components:
      - BoxCollider: {isTrigger: true, size: [1, 3]}
      - DoubleJumpEnabler: {})");
    // The hero wakes with two jumps, so the count is lowered first; otherwise the enabler's effect
    // could not be seen.
    pc->numberOfJumps = 1;
    Move({1, 0});
    Frames(30);
    // The area spans x 2.5 to 3.5, so a hero past 3 has certainly been inside it.
    EXPECT_GT(X(), 3.f);
    EXPECT_EQ(pc->numberOfJumps, 2);
}

TEST_F(PlayerAttacks, EnablersIgnoreObjectsOffThePlayerLayer) {
    LoadHero(R"(  - name: Wings
    position: [3, 1]
    layer: IsTrigger
    components:
      - BoxCollider: {isTrigger: true, size: [1, 3]}
      - DoubleJumpEnabler: {})");
    pc->numberOfJumps = 1;
    Move({1, -1});  // down held: the hero is on the drop-through layer
    Frames(30);
    // Guards the next check: an unchanged count means something only if the hero really reached
    // the area.
    EXPECT_GT(X(), 3.f);
    EXPECT_EQ(pc->numberOfJumps, 1);
}

}  // namespace
