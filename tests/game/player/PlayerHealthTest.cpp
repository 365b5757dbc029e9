// The hero's health and hit reaction: knock-back direction, a hit cancelling a combo, the stun, invincibility
// through hurt areas, and death after three blows with OnDie once, after the hurt sound.
#include <gtest/gtest.h>

#include "HeroFixture.h"

using Player::AttackType;
using Player::PlayerState;
using Strings = std::vector<std::string>;

namespace {

/// An enemy attack area at x (1 unit wide unless given), reaching from the floor to y 3.
std::string HurtArea(const std::string& name, float x, float width = 1, const std::string& tag = "Enemy",
                     const std::string& layer = "IsTrigger", bool withAttack = true) {
    return "  - name: " + name + "\n    position: [" + std::to_string(x) + ", 1.5]\n    tag: " + tag +
           "\n    layer: " + layer + "\n    components:\n      - BoxCollider: {isTrigger: true, size: [" +
           std::to_string(width) + ", 3]}\n" + (withAttack ? "      - EnemyAttack: {AttackDamage: 10}\n" : "");
}

class PlayerHit : public herotest::HeroFixture {
protected:
    /// Stun (cooldown) and invincibility (duration), long finished as at wake.
    void SetHitTimes(float stun, float invincible) {
        pc->hitStopwatch.cooldown = stun;
        pc->hitStopwatch.duration = invincible;
        pc->hitStopwatch.Reset();
    }
};

TEST_F(PlayerHit, KnockBackPointsAwayFromTheAttackerAndEqualXThrowsRight) {
    struct Case {
        float attackerOffset;
        float vx;
    };
    for (Case c : {Case{-2, 8}, Case{2, -8}, Case{0, 8}, Case{-0.001f, 8}, Case{0.001f, -8}}) {
        LoadHero();
        pc->EnterHitState(X() + c.attackerOffset);
        EXPECT_EQ(pc->State(), PlayerState::Hit) << c.attackerOffset;
        EXPECT_NEAR(V().x, c.vx, 1e-4f) << c.attackerOffset;
        EXPECT_NEAR(V().y, 12.f, 1e-4f) << c.attackerOffset;
    }
}

TEST_F(PlayerHit, HitDuringAComboCancelsItAndTheStunThenEnds) {
    LoadHero();
    SetHitTimes(0.3f, 1.f);
    Tap("Attack_Zero");
    ASSERT_EQ(ActiveBlades(), Strings{"ComboSingle_Zero"});
    ASSERT_TRUE(pc->movementFreeze());
    pc->EnterHitState(X() - 1);
    EXPECT_EQ(pc->State(), PlayerState::Hit);
    EXPECT_EQ(pc->Attack(), AttackType::None);
    EXPECT_TRUE(ActiveBlades().empty());
    EXPECT_FALSE(pc->movementFreeze());
    EXPECT_TRUE(pc->IsInvicible());

    Tap("Attack_Zero");  // no attacks while stunned
    Move({-1, 0});       // nor steering
    Frames(5);
    EXPECT_EQ(pc->State(), PlayerState::Hit);
    EXPECT_TRUE(ActiveBlades().empty());
    EXPECT_NEAR(V().x, 8.f, 1e-3f);
    EXPECT_LT(V().y, 12.f);  // the arc falls under gravity

    Frames(14);  // 19/60 s > the 0.3 s stun
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_TRUE(pc->IsInvicible());  // the invincibility outlasts the stun
    Frames(2);
    EXPECT_LT(V().x, 0.f);  // steering again
}

TEST_F(PlayerHit, JumpPressDuringTheStunIsHonoured) {
    LoadHero();
    SetHitTimes(0.5f, 0.5f);
    pc->EnterHitState(X() - 1);
    Frames(2);
    Press("Jump");
    EXPECT_NEAR(V().y, 18.75f, 1e-4f);
    EXPECT_EQ(pc->State(), PlayerState::Hit);
}

TEST_F(PlayerHit, ThreeBlowsOfTenKillWithOnDieOnceAfterTheHurtSound) {
    LoadHero(HurtArea("Spikes", 0, 30), {0, herotest::kStandY}, 0);
    SetHitTimes(0.2f, 0.5f);
    auto boom = std::make_shared<engine::Template>();
    boom->name = "Boom";
    boom->root = YAML::Load("name: Boom");
    health->DeathEffect = boom;
    int dies = 0;
    size_t soundsAtDeath = 0;
    health->OnDie.Subscribe([&] {
        ++dies;
        soundsAtDeath = sounds().size();
    });
    Frames(3);  // the hero woke inside the area: the first blow lands at once
    EXPECT_EQ(health->Health(), 20);
    Seconds(0.55f);
    EXPECT_EQ(health->Health(), 10);
    EXPECT_EQ(dies, 0);
    Seconds(0.55f);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_EQ(dies, 1);
    EXPECT_EQ(soundsAtDeath, 3u);  // the killing blow's hurt sound came first
    EXPECT_EQ(Clips(), (Strings{"hurt", "hurt", "hurt"}));
    EXPECT_TRUE(hero->activeSelf());

    Seconds(0.25f);
    EXPECT_FALSE(hero->activeSelf());  // gone 0.2 s after the blow
    EXPECT_EQ(haptics(), Strings{"heavy"});
    auto* effect = Find("Boom");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform.position().x, X(), 1e-3f);
    Seconds(1);
    EXPECT_EQ(dies, 1);
    EXPECT_EQ(health->Health(), 0);
    Seconds(1);
    EXPECT_EQ(Find("Boom"), nullptr);  // the effect lives 2 s
}

TEST_F(PlayerHit, BlowsInTheMomentBeforeVanishingDoNotKillTwice) {
    // No invincibility at all: the area hits on every step of contact.
    LoadHero(HurtArea("Spikes", 0, 30), {0, herotest::kStandY}, 0);
    SetHitTimes(0, 0);
    int dies = 0;
    health->OnDie.Subscribe([&] { ++dies; });
    Seconds(0.5f);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_EQ(dies, 1);
    EXPECT_FALSE(hero->activeSelf());
    EXPECT_EQ(haptics(), Strings{"heavy"});
}

TEST_F(PlayerHit, InvincibleHeroPassesThroughHurtAreasAndIsHitAgainAfterwards) {
    LoadHero(HurtArea("Spikes", 3));
    SetHitTimes(0.1f, 1.5f);
    pc->EnterHitState(X() + 5);  // thrown left, away from the area
    FramesUntilGrounded();
    Move({1, 0});
    for (int f = 0; f < 45; ++f) {
        Frames(1);
        ASSERT_NE(pc->State(), PlayerState::Hit) << "frame " << f;
    }
    EXPECT_GT(X(), 4.f);  // walked through it
    ASSERT_TRUE(pc->IsInvicible());
    EXPECT_EQ(health->Health(), 30);
    EXPECT_TRUE(Clips().empty());

    Move({0, 0});
    Seconds(1);
    ASSERT_FALSE(pc->IsInvicible());
    Move({-1, 0});  // back into the area after the window
    Frames(15);
    EXPECT_EQ(health->Health(), 20);
    EXPECT_EQ(Clips(), Strings{"hurt"});
}

TEST_F(PlayerHit, OnlyTaggedEnemyAttackAreasOnTheTriggerLayerHurt) {
    LoadHero(HurtArea("Untagged", 0, 2, "Untagged") + HurtArea("WrongLayer", 0, 2, "Enemy", "Default") +
             HurtArea("NoAttack", 0, 2, "Enemy", "IsTrigger", false));
    Frames(30);
    EXPECT_EQ(health->Health(), 30);
    EXPECT_EQ(pc->State(), PlayerState::Movement);
}

TEST_F(PlayerHit, HealIsCappedAtMaxHealth) {
    LoadHero();
    SetHitTimes(0, 0);
    health->maxHealth = 30;
    health->Heal(-18);
    EXPECT_EQ(health->Health(), 12);
    health->Heal(30);
    EXPECT_EQ(health->Health(), 30);
}

}  // namespace

// The blades are colliders of the hero's body too; a blade reaching into a hurt area must not hurt the hero.
class HeroTemplateHit : public gctest::EngineFixture {
protected:
    void Load(float hurtX) {
        LoadSceneText(R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    position: [0, 0.91]
  - template: enemies/HurtArea
    name: Spikes
    position: [)" + std::to_string(hurtX) +
                      R"(, 1]
)");
        Frames(2);
    }
    int Health() { return Get<Player::PlayerHealth>("Hero")->Health(); }
};

TEST_F(HeroTemplateHit, ABladeInAHurtAreaDoesNotHurtTheHeroButItsBodyDoes) {
    Load(1.6f);  // in reach of the single slash (x 0.2 to 1.6), clear of the body (x -0.4 to 0.4)
    int full = Health();
    Find("Hero/Blade/ComboSingle_One")->SetActive(true);
    Frames(5);
    EXPECT_EQ(Health(), full);
    Load(0.6f);  // now the hurt area reaches the body itself
    EXPECT_LT(Health(), full);
}
