// The hero template in the Playground scene: its blades carry the right bits and damages, the enabler
// gives the second jump, and the shaft is deep enough for the fall cap.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeroFixture.h"
#include "engine/data/Reflection.h"

namespace {

// Loads the Playground scene for each test and caches the hero with its controller and body. One
// test reads the template's wiring through reflection; the other two drive input or the body
// directly and sample height or speed frame by frame.
class Playground : public herotest::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        LoadScene("Playground");
        hero = Find("Hero");
        ASSERT_NE(hero, nullptr);
        pc = hero->GetComponent<Player::PlayerController>();
        body = hero->GetComponent<engine::Body>();
        ASSERT_TRUE(pc && body);
        // The jump test asserts IsGrounded before it steps any frame of its own, so the hero must
        // have settled by the end of these three.
        Frames(3);
    }
};

TEST_F(Playground, HeroTemplateWiresEveryBladeWithItsBitAndDamage) {
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(pc->jumpingAudioPlayer && pc->attackAudioPlayer);
    EXPECT_TRUE(pc->doubleJumpEffect);
    struct Expect {
        const char* kind;
        int damage;
    };
    const Expect table[] = {{"ComboSingle", 1}, {"ComboDouble", 2}, {"ComboTriple", 4},  {"Run", 2},
                            {"Spin", 2},        {"AirCharged", 4},  {"GroundCharged", 5}};
    const auto* type = engine::Reflection::Find("PlayerController");
    ASSERT_NE(type, nullptr);
    for (const Expect& e : table) {
        for (int bit = 0; bit < 2; ++bit) {
            // Kind "Run" with bit 1 gives "RunBlade_One", which must carry AttackCategory 1 and
            // damage 2.
            std::string field = std::string(e.kind) + "Blade_" + (bit ? "One" : "Zero");
            const auto* info = engine::Reflection::FindFieldDeep(*type, field);
            ASSERT_NE(info, nullptr) << field;
            // The cast is unchecked, so these fields must stay declared as Ref<SceneObject>.
            auto* ref = static_cast<engine::Ref<engine::SceneObject>*>(info->address(pc));
            ASSERT_TRUE(*ref) << field;
            engine::SceneObject* blade = ref->get();
            EXPECT_EQ(blade->parent(), Find("Hero/Blade")) << field;
            EXPECT_FALSE(blade->activeSelf()) << field;
            auto* attack = blade->GetComponent<Player::PlayerAttack>();
            ASSERT_NE(attack, nullptr) << field;
            EXPECT_EQ(attack->AttackCategory, bit) << field;
            EXPECT_EQ(attack->AttackDamage, e.damage) << field;
            ASSERT_EQ(blade->children().size(), 1u) << field;  // the hit box, never a root collider
        }
    }
}

TEST_F(Playground, EnablerGivesTheSecondJumpAndTheJumpRisesItsHeight) {
    ASSERT_TRUE(pc->IsGrounded());
    EXPECT_EQ(pc->numberOfJumps, 1);
    Move({1, 0});
    Frames(45);  // past the enabler at x 8
    Move({0, 0});
    Frames(10);
    EXPECT_EQ(pc->numberOfJumps, 2);
    ASSERT_TRUE(pc->IsGrounded());
    float start = Y(), peak = Y();
    Press("Jump");
    // Jump stays held throughout, because letting go would cut the rise short and lower the peak.
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        peak = std::max(peak, Y());
    }
    EXPECT_NEAR(peak - start, 3.28125f, 0.02f);
    EXPECT_TRUE(Find("DoubleJumpEffect") == nullptr);  // the first of two jumps
    // The button must go up before it can count as a second press; the effect is then expected
    // with no Frames call in between.
    Release("Jump");
    Press("Jump");
    EXPECT_NE(Find("DoubleJumpEffect"), nullptr);
}

TEST_F(Playground, ShaftIsDeepEnoughForTheFallCap) {
    body->SetVelocity({0, 0});
    hero->transform.SetPosition(engine::Vec2{43, 16});
    // Despite its name this keeps the most negative vertical velocity, the fastest fall.
    float slowest = 0;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        slowest = std::min(slowest, V().y);
    }
    // Checks both sides: a fall that never reaches the cap fails, and so does one that exceeds it.
    EXPECT_NEAR(slowest, -26.25f, 1e-3f);
    EXPECT_TRUE(pc->IsGrounded());
    // The shaft's floor lies at y 2, so the hero rests kStandY above that.
    EXPECT_NEAR(Y(), 2 + herotest::kStandY, 0.03f);
}

}  // namespace
