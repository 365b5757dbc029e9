// The magnet mine against a hero of each polarity: walking through a mine of the own polarity, setting off
// one of the other or a neutral one (once, with its sparks and blasts), the approach and flight speeds, the
// react range and the slowing of a mine that no longer steers.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "game/enemies/MagnetMineController.h"
#include "game/enemies/MagnetMineRenderer.h"
#include "game/player/HeroFixture.h"
#include "game/player/PlayerMagnetController.h"

namespace {

class MagnetMine : public herotest::HeroFixture {
protected:
    /// The hero with a magnet child and a mine of polarity `mine` at `at`; the hero takes `hero`.
    void LoadMine(int mine, int heroPolarity, engine::Vec2 at) {
        LoadHero(R"(  - name: Mine
    tag: Enemy
    layer: IsTrigger
    position: [)" + std::to_string(at.x) +
                     ", " + std::to_string(at.y) + R"(]
    components:
      - Body: {bodyType: Dynamic, mass: 1, gravityScale: 0, freezeRotation: true}
      - CircleCollider: {isTrigger: true, radius: 0.5}
      - MagnetMineController: {magnetic: )" +
                     std::to_string(mine) + R"(, enemyAttackHurtBox: {ref: Mine/HurtBox}}
      - MagnetMineRenderer: {}
    children:
      - name: HurtBox
        layer: IsTrigger
        tag: Enemy
        components:
          - Body: {bodyType: Kinematic}
          - CircleCollider: {isTrigger: true, radius: 0.55}
          - EnemyAttack: {AttackDamage: 10}
          - FollowParent
)",
                 {0, herotest::kStandY}, 0);
        magnet = rt().CreateObject("Magnet", hero)->AddComponent<Player::PlayerMagnetController>();
        magnet->SetMagnetic(heroPolarity);
        mineObject = Find("Mine");
        controller = mineObject->GetComponent<MagnetMineController>();
        auto* renderer = mineObject->GetComponent<MagnetMineRenderer>();
        renderer->explosionSound = engine::AudioClip::FromSamples("blast", std::vector<int16_t>(2205, 0), 1, 22050);
        // The spark template, made in memory.
        auto spark = std::make_shared<engine::Template>();
        spark->name = "Spark";
        spark->file = "Spark.yaml";
        spark->root = YAML::Load("name: Spark\ncomponents: [{Body: {bodyType: Dynamic, gravityScale: 0}}]");
        renderer->deathEffect = spark;
        // Awake ran before the magnet existed in this fixture; find it again.
        controller->Awake();
        Frames(1);
        rt().recorder().sounds.clear();
    }
    std::vector<int> BlastFrames() const {
        std::vector<int> frames;
        for (auto& s : sounds())
            if (s.clip == "blast") frames.push_back(s.frame);
        return frames;
    }

    Player::PlayerMagnetController* magnet = nullptr;
    engine::SceneObject* mineObject = nullptr;
    MagnetMineController* controller = nullptr;
};

TEST_F(MagnetMine, AHeroOfTheMinesPolarityWalksThroughIt) {
    LoadMine(1, 1, {2.5f, herotest::kStandY});
    EXPECT_FALSE(Find("Mine/HurtBox")->activeSelf());
    Move({1, 0});
    Frames(40);
    EXPECT_GT(X(), 4.f);
    EXPECT_EQ(health->Health(), health->maxHealth);
    EXPECT_FALSE(controller->exploding());
    EXPECT_EQ(BlastFrames().size(), 0u);
}

TEST_F(MagnetMine, AnOppositeOrNeutralHeroIsHurtAndSetsItOffOnce) {
    for (int heroPolarity : {0, 2}) {
        SCOPED_TRACE(heroPolarity);
        LoadMine(1, heroPolarity, {1.2f, herotest::kStandY});
        int start = engine::Time::frameCount();
        Move({1, 0});  // a neutral hero's mine does not come: walk into it
        for (int i = 0; i < 20 && !controller->exploding(); ++i) Frames(1);
        Move({0, 0});
        ASSERT_TRUE(controller->exploding());
        int touched = engine::Time::frameCount();
        EXPECT_LT(health->Health(), health->maxHealth);
        engine::Ref<engine::SceneObject> mine = mineObject;
        Frames(11);
        EXPECT_TRUE(mine);
        Frames(2);
        EXPECT_FALSE(mine);  // gone 0.2 s after the touch
        Frames(20);
        // Three blasts 0.15 s (9 frames) apart, the last after the mine is gone.
        std::vector<int> blasts = BlastFrames();
        ASSERT_EQ(blasts.size(), 3u) << "start " << start;
        EXPECT_NEAR(blasts[1] - blasts[0], 9, 1);
        EXPECT_NEAR(blasts[2] - blasts[0], 18, 1);
        EXPECT_GE(blasts[0], touched - 1);
        rt().recorder().sounds.clear();
    }
}

TEST_F(MagnetMine, FiveSparksFlyAtFiveToTenUnitsPerSecond) {
    LoadMine(0, 1, {1.2f, herotest::kStandY});
    std::vector<engine::Ref<engine::Body>> sparks;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        rt().ForEachObject([&](engine::SceneObject& o) {
            if (o.name != "Spark" || !o.activeSelf()) return;
            engine::Body* b = o.GetComponent<engine::Body>();
            for (auto& s : sparks)
                if (s.get() == b) return;
            sparks.emplace_back(b);
            float speed = b->velocity().Length();
            EXPECT_GE(speed, 4.99f);
            EXPECT_LE(speed, 10.01f);
        });
    }
    EXPECT_EQ(sparks.size(), 5u);
}

TEST_F(MagnetMine, ItApproachesAnOppositeHeroAndFleesASameOneWithinRange) {
    struct Case {
        int mine;
        int hero;
        float x;
        float speedX;
    };
    // The hero stands at x 0; the mine floats at hero height.
    for (const Case& c : {Case{1, 0, 4, -3}, Case{0, 0, 1.5f, 10}, Case{1, 1, 6, 0}, Case{1, 2, 4, 0}}) {
        SCOPED_TRACE(std::to_string(c.hero) + " at " + std::to_string(c.x));
        LoadMine(c.mine, c.hero, {c.x, herotest::kStandY});
        Frames(20);  // the speed difference shrinks to a quarter every step
        float vx = mineObject->GetComponent<engine::Body>()->velocity().x;
        EXPECT_NEAR(vx, c.speedX, 0.1f);
    }
}

TEST_F(MagnetMine, AFleeingMineSlowsDownOnceItNoLongerSteers) {
    LoadMine(1, 1, {3, herotest::kStandY});
    Frames(12);
    auto* body = mineObject->GetComponent<engine::Body>();
    EXPECT_GT(body->velocity().x, 5.f);
    magnet->SetMagnetic(2);
    Frames(120);
    EXPECT_LT(body->velocity().Length(), 1.5f);
}

}  // namespace
