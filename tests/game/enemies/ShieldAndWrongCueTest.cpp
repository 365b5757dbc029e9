// What a player sees of a target's state besides its sounds: the shield bubble goes with the shield, and
// a wrong bit crosses the equation out and shakes it for a moment.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/ShieldBubble.h"
#include "game/enemies/WrongAnswerCue.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using Player::PlayerAttack;

// Loads one enemy template at a time, strikes it through TakeHit and checks what is drawn. Place
// comes first, since it fills health and steps one frame; after a hit the tests step frames again
// before reading the visuals, so the cues have time to follow the health.
class ShieldCueTest : public EngineFixture {
protected:
    EnemyHealth* health = nullptr;

    void Place(const std::string& templateName) {
        LoadSceneText("objects:\n  - template: enemies/" + templateName + "\n    name: Target\n");
        health = Get<EnemyHealth>("Target");
        ASSERT_NE(health, nullptr);
        Frames(1);
    }
    bool BubbleDrawn() { return Get<engine::SpriteRenderer>("Target/Shield")->enabled(); }
};

TEST_F(ShieldCueTest, BubbleShowsWhileTheShieldHoldsAndGoesWhenItBreaks) {
    Place("TargetShieldAndEquation");
    EXPECT_TRUE(BubbleDrawn());
    int hits = 0;
    // The cap of 20 one-point hits ends the loop if the shield never breaks, so the assertion
    // below fails instead of the test hanging.
    while (!health->isShieldOff() && hits++ < 20) {
        health->TakeHit(PlayerAttack::kZero, 1, -1);
        Frames(1);
    }
    ASSERT_TRUE(health->isShieldOff());
    EXPECT_FALSE(BubbleDrawn());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ShieldCueTest, ColouredBubbleCarriesItsDigitAndHidesWithItsEnemysDeath) {
    struct Case {
        const char* file;
        const char* digit;
        int bit;
    };
    const Case cases[] = {{"TargetZeroShield", "glyphs/zero", PlayerAttack::kZero},
                          {"TargetOneShield", "glyphs/one", PlayerAttack::kOne}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Place(c.file);
        auto* digit = Get<engine::SpriteRenderer>("Target/Shield/Digit");
        ASSERT_NE(digit, nullptr);
        ASSERT_TRUE(digit->sprite);
        EXPECT_EQ(digit->sprite->name, c.digit);
        EXPECT_TRUE(digit->enabled());
        int hits = 0;
        // At most 40 hits of 5, so 200 damage. The dead target must still be in the scene one
        // frame after the last hit, as both renderers are read then.
        while (health->IsAlive() && hits++ < 40) {
            health->TakeHit(c.bit, 5, -1);
            Frames(1);
        }
        ASSERT_FALSE(health->IsAlive());
        EXPECT_FALSE(BubbleDrawn());
        EXPECT_FALSE(digit->enabled());
    }
}

TEST_F(ShieldCueTest, WrongBitCrossesTheEquationOutAndSettlesBack) {
    Place("TargetEquation");
    engine::SceneObject* glyphs = Find("Target/Glyphs");
    engine::SceneObject* mark = Find("Target/Glyphs/WrongMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf());
    // A copy taken before the hit, the reference for both the shake and the return.
    const engine::Vec3 rest = glyphs->transform.localPosition;

    // The wrong bit is the opposite of the equation's value: a result of true is answered with
    // kZero.
    const int wrong = health->Result() ? PlayerAttack::kZero : PlayerAttack::kOne;
    health->TakeHit(wrong, 5, -1);
    Frames(3);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(Get<WrongAnswerCue>("Target/Glyphs")->showing());
    EXPECT_NE(glyphs->transform.localPosition.x, rest.x);

    // By now the cue is over, and x must equal its resting value exactly: the shake may leave no
    // drift behind.
    Seconds(0.5f);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(glyphs->transform.localPosition.x, rest.x);
    EXPECT_TRUE(health->IsAlive());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gctest
