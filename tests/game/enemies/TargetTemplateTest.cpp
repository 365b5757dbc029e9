// The standing targets and the hurt area as designers place them: templates that load, judge real blade
// contacts through the physics layer, sound off, leave a death effect and clean up after themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Project.h"
#include "engine/data/StateDump.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/DeathBurst.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EquationRenderer.h"
#include "support/EngineFixture.h"

using Type = EnemyHealth::EnemyType;

namespace gctest {
namespace {

// Builds a small scene for each target template and plays blows through real trigger contacts.
// Place loads the target with a hero and fetches its health, Swing feeds a category and damage to
// the blade and runs frames so that physics reports the contact, and SoundsOf counts what was
// played. Place has to run before Swing, which looks up the hero's blade by path.
class TargetTest : public EngineFixture {
protected:
    // Refreshed by every Place. It points into the loaded scene, so it must not be read once the
    // target has been removed.
    EnemyHealth* health = nullptr;

    /// A target at the origin and a hero to its left whose blade (off until Swing) reaches into it.
    void Place(const std::string& templateName) {
        // The scene has no floor, so zero gravity keeps the hero hanging at its height. The edge
        // is 0.6 wide around x -0.7, so it spans x -1.0 to -0.4 and y 0.7 to 1.3.
        LoadSceneText(R"(
objects:
  - template: enemies/)" +
                      templateName + R"(
    name: Target
  - name: Hero
    position: [-0.7, 1]
    components: [{Body: {gravityScale: 0}}]
    children:
      - name: Blade
        components: [PlayerAttack]
        children:
          - name: Edge
            active: false
            components: [{BoxCollider: {size: [0.6, 0.6], isTrigger: true}}]
)");
        health = Get<EnemyHealth>("Target");
        ASSERT_NE(health, nullptr);
    }
    /// One blow: the blade's trigger switches on for a few physics steps, then off again.
    void Swing(int category, int damage) {
        auto* attack = Get<Player::PlayerAttack>("Hero/Blade");
        // Category and damage go in before the edge switches on, so the first contact already
        // carries them.
        attack->AttackCategory = category;
        attack->AttackDamage = damage;
        Find("Hero/Blade/Edge")->SetActive(true);
        Frames(3);
        // Switching the edge off ends the contact, so the next Swing enters the target afresh and
        // counts as a new blow.
        Find("Hero/Blade/Edge")->SetActive(false);
        Frames(1);
    }
    int SoundsOf(const std::string& clip) const {
        int n = 0;
        for (auto& s : sounds()) n += s.clip == clip;
        return n;
    }
};

TEST_F(TargetTest, EveryTargetTemplateLoadsAsItsType) {
    struct Case {
        const char* file;
        Type type;
        // Expected both for the shield being off at the start and for the glyph slot being
        // visible.
        bool equationShows;
    };
    const Case cases[] = {
        {"TargetShield", Type::Shield, false},
        {"TargetEquation", Type::Equation, true},
        {"TargetShieldAndEquation", Type::ShieldAndEquation, false},
        {"TargetZeroShield", Type::ZeroShield, false},
        {"TargetOneShield", Type::OneShield, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Place(c.file);
        engine::SceneObject* target = Find("Target");
        EXPECT_EQ(health->type, c.type);
        EXPECT_TRUE(target->CompareTag("Enemy"));
        EXPECT_EQ(target->layer(), engine::Layers::NameToLayer("Enemy"));
        EXPECT_EQ(health->isShieldOff(), c.equationShows);
        auto* glyphs = Get<EquationRenderer>("Target/Glyphs");
        ASSERT_NE(glyphs, nullptr);
        EXPECT_EQ(glyphs->spriteRenderers.size(), 5u);
        EXPECT_EQ(glyphs->sprites.size(), 9u);
        EXPECT_EQ(Get<engine::SpriteRenderer>("Target/Glyphs/Slot4")->enabled(), c.equationShows);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(TargetTest, BladeContactWearsTheShieldDownWithAHitSound) {
    Place("TargetShield");
    // The shield starts at 5 and either bit wears it down: 5 - 2 = 3 here, then 3 - 2 = 1.
    Swing(Player::PlayerAttack::kZero, 2);
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(SoundsOf("sfx/shield_hit"), 1);
    Swing(Player::PlayerAttack::kOne, 2);
    EXPECT_EQ(health->CurrentHealth(), 1);
}

TEST_F(TargetTest, ABladeTouchingTwoCollidersOfTheTargetIsOneBlow) {
    Place("TargetShield");
    // A second collider on the target, where the blade reaches too: both report the blade's enter.
    auto* extra = rt().CreateObject("Extra", Find("Target"));
    // The extra box spans x -0.45 to 0.05, so it overlaps the blade's right end by 0.05.
    extra->transform.localPosition = {-0.2f, 1, 0};
    auto* box = extra->AddComponent<engine::BoxCollider>();
    box->size = {0.5f, 0.5f};
    box->isTrigger = true;
    // A frame passes with the blade still off, so the new collider is in place before the swing.
    Frames(1);
    Swing(Player::PlayerAttack::kZero, 1);
    // One blow takes 5 to 4; counting both contacts would leave 3 and play the sound twice.
    EXPECT_EQ(health->CurrentHealth(), 4);
    EXPECT_EQ(SoundsOf("sfx/shield_hit"), 1);
}

TEST_F(TargetTest, ZeroShieldSoundsWrongForBitOne) {
    Place("TargetZeroShield");
    // The damage equals the full health, so a blow that wrongly counted could not go unnoticed.
    Swing(Player::PlayerAttack::kOne, 5);
    EXPECT_EQ(health->CurrentHealth(), 5);
    EXPECT_EQ(SoundsOf("sfx/wrong"), 1);
    EXPECT_EQ(SoundsOf("sfx/shield_hit"), 0);
}

TEST_F(TargetTest, AnsweredEquationDiesLeavesABurstAndCleansUp) {
    Place("TargetEquation");
    // The matching bit is read from the equation itself, so the test holds whichever result it
    // has.
    const int bit = health->Result() ? Player::PlayerAttack::kOne : Player::PlayerAttack::kZero;
    // The right bit alone is not enough: at damage 3 the blow is blocked, while 4 below kills.
    Swing(bit, 3);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_EQ(SoundsOf("sfx/blocked"), 1);

    Swing(bit, 4);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(SoundsOf("sfx/death"), 1);
    engine::SceneObject* burst = Find("TargetBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->transform.localScale.x, 0.f);  // struck from the left: the effect faces right
    EXPECT_FALSE(Get<engine::SpriteRenderer>("Target/Glyphs/Slot4")->enabled());

    // The burst goes first; the dead target outlasts it and is gone about 1.6 s after the blow.
    Seconds(0.5f);
    EXPECT_EQ(Find("TargetBurst"), nullptr);
    ASSERT_NE(Find("Target"), nullptr);
    Seconds(1.1f);
    EXPECT_EQ(Find("Target"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TargetTest, StateDumpShowsTheWholeEquationState) {
    Place("TargetShieldAndEquation");
    Swing(Player::PlayerAttack::kNoBit, 6);  // breaks the shield of 5
    // The overkill is kept, not clamped at zero: 5 - 6 gives the -1 expected below.
    const std::string dump = engine::DumpState(rt());
    // Indexed by the operation's numeric value, so the names must stay in the enum's order.
    const char* op[] = {"NOT", "AND", "OR", "XOR"};
    for (const std::string& key :
         std::vector<std::string>{"\"type\":\"ShieldAndEquation\"", "\"health\":-1", "\"_isShieldOff\":true",
                                  std::string("\"_operation\":\"") + op[static_cast<int>(health->operation())] + "\"",
                                  std::string("\"_result\":") + (health->Result() ? "true" : "false")})
        EXPECT_NE(dump.find(key), std::string::npos) << key;
}

TEST_F(TargetTest, HurtAreaIsAnEnemyTriggerOfTenDamage) {
    LoadSceneText("objects:\n  - {template: enemies/HurtArea, name: Hurt}\n");
    engine::SceneObject* hurt = Find("Hurt");
    ASSERT_NE(hurt, nullptr);
    EXPECT_TRUE(hurt->CompareTag("Enemy"));
    // Unlike the standing targets, which sit on the Enemy layer, the hurt area has only the Enemy
    // tag.
    EXPECT_EQ(hurt->layer(), engine::Layers::NameToLayer("IsTrigger"));
    ASSERT_NE(hurt->GetComponent<EnemyAttack>(), nullptr);
    EXPECT_EQ(hurt->GetComponent<EnemyAttack>()->AttackDamage, 10);
    EXPECT_TRUE(hurt->GetComponent<engine::BoxCollider>()->isTrigger);
}

}  // namespace
}  // namespace gctest
