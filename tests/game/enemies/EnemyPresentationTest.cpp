// Enemy presentation, corpses and spawning: the hit flash, the hurt and death triggers (and the patrol kind
// that sets none), corpses flung by the killing blow and shattering with their explosion sound, and the
// spawner that keeps one enemy alive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationGraph.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Body.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShatter.h"
#include "game/combat/PlayerAttack.h"
#include "game/effects/DestroyOnFinish.h"
#include "game/enemies/EnemyCorpse.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyRenderer.h"
#include "game/enemies/EnemySpawn.h"
#include "game/enemies/PatrolEnemyController.h"
#include "game/enemies/PatrolEnemyRenderer.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

int CountNamed(engine::Runtime& rt, const std::string& name) {
    int n = 0;
    rt.ForEachObject([&](engine::SceneObject& o) { n += o.name == name && !o.IsDestroying(); });
    return n;
}

// ---------------------------------------------------------------- renderers

// A graph that only declares the vocabulary, so set triggers stay set where the test can read them.
constexpr const char* kVocabulary = R"(
parameters: {HurtTrigger: trigger, Dead: trigger, RollSpeed: float, IsHurt: bool}
layers: [{name: Base, states: [{name: Idle}]}]
)";

class RendererTest : public EngineFixture {
protected:
    engine::SpriteRenderer* sprite = nullptr;
    engine::AnimationController* animator = nullptr;
    EnemyRenderer* renderer = nullptr;

    /// An enemy at x 2 with a sprite child, an animator on the vocabulary graph and a renderer of `kind`.
    void Place(const std::string& kind) {
        LoadSceneText(
            R"(
objects:
  - name: Enemy
    position: [2, 0]
    components:
      - Body: {gravityScale: 0}
      - BoxCollider: {size: [1, 1]}
      - PatrolEnemyController: {moveSpeed: 0}
      - AnimationController
      - )" + kind +
            R"(: {animator: {ref: Enemy}, spriteRenderer: {ref: Enemy/Visual}, deathEffect: enemies/CorpsePatrol}
    children:
      - {name: Visual, components: [{SpriteRenderer: {sprite: patrol/walk_0}}]}
)");
        sprite = Get<engine::SpriteRenderer>("Enemy/Visual");
        animator = Get<engine::AnimationController>("Enemy");
        renderer = Get<EnemyRenderer>("Enemy");
        ASSERT_TRUE(sprite && animator && renderer);
        animator->graph = engine::AnimationGraph::FromText(kVocabulary);
    }
    bool Flashing() const { return sprite->material && sprite->material->kind() == engine::ShaderKind::Flash; }
};

TEST_F(RendererTest, AHitFlashesForAFifteenthOfASecond) {
    Place("EnemyRenderer");
    const auto normal = sprite->material;
    renderer->SetHurtTrigger();
    EXPECT_TRUE(Flashing());
    Frames(3);  // 0.05 s
    EXPECT_TRUE(Flashing());
    Frames(3);  // 0.1 s
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(sprite->material, normal);
}

TEST_F(RendererTest, DisablingMidFlashRestoresTheSprite) {
    Place("EnemyRenderer");
    renderer->SetHurtTrigger();
    Frames(1);
    renderer->SetEnabled(false);
    EXPECT_FALSE(Flashing());
}

TEST_F(RendererTest, TriggersByKind) {
    struct Case {
        const char* kind;
        bool triggers;
    };
    for (const Case& c : {Case{"EnemyRenderer", true}, Case{"PatrolEnemyRenderer", false}}) {
        SCOPED_TRACE(c.kind);
        Place(c.kind);
        renderer->SetHurtTrigger();
        EXPECT_EQ(animator->GetBool("HurtTrigger"), c.triggers);
        EXPECT_TRUE(Flashing());
        renderer->SetDeadTrigger(-1);
        EXPECT_EQ(animator->GetBool("Dead"), c.triggers);
        // Either way the death leaves the corpse, mirrored by the blow.
        engine::SceneObject* corpse = Find("CorpsePatrol");
        ASSERT_NE(corpse, nullptr);
        EXPECT_EQ(corpse->transform.localScale, (engine::Vec3{-1, 1, 1}));
        EXPECT_EQ(corpse->transform.position().xy(), (engine::Vec2{2, 0}));
    }
}

TEST_F(RendererTest, PatrolAnimatorFollowsFacingAndHurt) {
    Place("PatrolEnemyRenderer");
    auto* walker = Get<PatrolEnemyController>("Enemy");
    Frames(1);
    EXPECT_EQ(animator->GetFloat("RollSpeed"), 1.f);
    EXPECT_FALSE(animator->GetBool("IsHurt"));
    walker->facingDirection = -1;
    walker->KnockOff({1, 1});
    Frames(1);
    EXPECT_EQ(animator->GetFloat("RollSpeed"), -1.f);
    EXPECT_TRUE(animator->GetBool("IsHurt"));
}

// ---------------------------------------------------------------- the walker as placed, and its corpse

class WalkerDeathTest : public EngineFixture {
protected:
    EnemyHealth* health = nullptr;
    void Place(const std::string& extra = "") {
        LoadSceneText(R"(
tiles:
  origin: [-10, -1]
  legend: {'#': {layer: Ground}}
  rows: |
    ####################
objects:
  - template: enemies/PatrolShield
    name: Walker
    position: [0, 0]
)" + extra);
        health = Get<EnemyHealth>("Walker");
        ASSERT_NE(health, nullptr);
        Frames(1);
    }
};

TEST_F(WalkerDeathTest, CorpseFliesAndSpinsAwayFromTheKillingBlow) {
    struct Case {
        float attackX;
        float side;
    };
    for (const Case& c : {Case{-1, 1}, Case{1, -1}}) {
        SCOPED_TRACE(c.attackX);
        Place();
        health->TakeHit(Player::PlayerAttack::kZero, 3, c.attackX);
        ASSERT_FALSE(health->IsAlive());
        engine::SceneObject* corpse = Find("CorpsePatrol");
        ASSERT_NE(corpse, nullptr);
        EXPECT_EQ(corpse->transform.localScale, (engine::Vec3{c.side, 1, 1}));
        Frames(1);
        auto* body = corpse->GetComponent<engine::Body>();
        auto* data = corpse->GetComponent<EnemyCorpse>();
        // Drawn from [3, 5] across and [5, 7] up, spin from [-120, -60], mirrored by the side.
        EXPECT_EQ(data->startSpeed.x * c.side >= 3 && data->startSpeed.x * c.side <= 5, true) << data->startSpeed.x;
        EXPECT_GT(body->velocity().x * c.side, 0.f);
        EXPECT_GT(body->velocity().y, 0.f);
        EXPECT_LT(body->angularVelocity() * c.side, -59.f);
        // The walker is gone a tenth of a second later; the corpse flies on.
        Seconds(0.15f);
        EXPECT_EQ(Find("Walker"), nullptr);
        EXPECT_NE(Find("CorpsePatrol"), nullptr);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(WalkerDeathTest, CorpseShattersAfterItsLifeWithOneExplosion) {
    EnemyCorpse::lastExpSoundTime = 0;
    Place();
    health->TakeHit(Player::PlayerAttack::kOne, 3, -1);
    auto* corpse = Get<EnemyCorpse>("CorpsePatrol");
    auto* shatter = Get<engine::SpriteShatter>("CorpsePatrol");
    ASSERT_TRUE(corpse && shatter);
    Seconds(0.95f);
    EXPECT_FALSE(corpse->isDead);
    EXPECT_FALSE(shatter->shattered());
    Seconds(0.1f);
    EXPECT_TRUE(corpse->isDead);
    EXPECT_TRUE(shatter->shattered());
    auto* sound = Get<engine::AudioSource>("CorpsePatrol explosion sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->volume, 1.f);
    EXPECT_NE(sound->sceneObject().GetComponent<DestroyOnFinish>(), nullptr);
    EXPECT_EQ(CountNamed(rt(), "Explosion"), 1);
    EXPECT_TRUE(Logged("Volume: ", engine::LogLevel::Info));
    EXPECT_TRUE(Logged("Last exp time: ", engine::LogLevel::Info));
    int deathSounds = 0, explosions = 0;
    for (auto& s : sounds()) {
        deathSounds += s.clip == "sfx/death";
        explosions += s.clip == "sfx/explosion" && s.source.find("explosion sound") != std::string::npos;
    }
    EXPECT_EQ(deathSounds, 1);
    EXPECT_EQ(explosions, 1);
    // It shatters once; the sound's holder leaves after its second.
    Seconds(1.1f);
    EXPECT_EQ(CountNamed(rt(), "CorpsePatrol explosion sound"), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WalkerDeathTest, TheDyingWalkerStopsHurtingTheHeroAtOnce) {
    Place(R"(
  - template: player/Hero
    name: Hero
    position: [0.9, 0.91]
)");
    auto* hero = Get<Player::PlayerHealth>("Hero");
    ASSERT_NE(hero, nullptr);
    // The walker presses into the hero standing right of it: its hurt area touches.
    Frames(10);
    EXPECT_EQ(hero->Health(), hero->maxHealth - 10);
    const int after = hero->Health();
    health->TakeHit(Player::PlayerAttack::kZero, 3, 2);
    Seconds(2.f);  // the hero's untouchable time has long run out
    EXPECT_EQ(hero->Health(), after);
}

// The last explosion time is shared for the whole run; each test is a run of its own.
class CorpseSoundTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        EnemyCorpse::lastExpSoundTime = 0;
    }
};

TEST_F(CorpseSoundTest, ExplosionsWithinAFifthOfASecondPlayQuietly) {
    // Three corpses breaking at 0.5 s, 0.6 s and 1.0 s: the second within 0.2 s of the first.
    std::string objects;
    const char* names[] = {"A", "B", "C"};
    const float lives[] = {0.5f, 0.6f, 1.0f};
    for (int i = 0; i < 3; ++i)
        objects += std::string("  - name: ") + names[i] +
                   "\n    components:\n      - Body: {gravityScale: 0}\n"
                   "      - SpriteRenderer: {sprite: patrol/hurt}\n      - SpriteShatter\n"
                   "      - EnemyCorpse: {explosionSound: sfx/shield_hit, lifeTime: " +
                   std::to_string(lives[i]) + "}\n";
    LoadSceneText("objects:\n" + objects);
    Seconds(1.1f);
    const float expected[] = {1.f, 0.1f, 1.f};
    for (int i = 0; i < 3; ++i) {
        auto* sound = Get<engine::AudioSource>(std::string(names[i]) + " explosion sound");
        ASSERT_NE(sound, nullptr) << names[i];
        EXPECT_FLOAT_EQ(sound->volume, expected[i]) << names[i];
    }
}

// ---------------------------------------------------------------- spawner

class SpawnTest : public EngineFixture {
protected:
    EnemySpawn* spawn = nullptr;
    void Place(const std::string& fields = "enemy: enemies/PatrolShield") {
        LoadSceneText(R"(
tiles:
  origin: [-10, -1]
  legend: {'#': {layer: Ground}}
  rows: |
    ####################
objects:
  - name: Spawner
    position: [3, 0]
    components: [{EnemySpawn: {)" +
                      fields + R"(}}]
)");
        spawn = Get<EnemySpawn>("Spawner");
        ASSERT_NE(spawn, nullptr);
    }
};

TEST_F(SpawnTest, KeepsExactlyOneAliveAndReplacesItTheFrameAfterItGoes) {
    Place();
    Frames(1);
    ASSERT_TRUE(spawn->enemyClone);
    EXPECT_EQ(spawn->enemyClone->transform.position().xy(), (engine::Vec2{3, 0}));
    Frames(30);
    EXPECT_EQ(CountNamed(rt(), "PatrolShield"), 1);

    engine::SceneObject* first = spawn->enemyClone.get();
    rt().Destroy(first);
    Frames(1);  // destroyed at the end of this frame
    EXPECT_FALSE(spawn->enemyClone);
    Frames(1);
    ASSERT_TRUE(spawn->enemyClone);
    EXPECT_EQ(CountNamed(rt(), "PatrolShield"), 1);

    // A killed one is replaced once its body is removed, destroyDelay after the death.
    auto* health = spawn->enemyClone->GetComponent<EnemyHealth>();
    health->TakeHit(Player::PlayerAttack::kZero, 3, 0);
    Frames(2);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_EQ(CountNamed(rt(), "PatrolShield"), 1);  // the dead one, still lingering
    Seconds(health->destroyDelay + 0.05f);
    ASSERT_TRUE(spawn->enemyClone);
    EXPECT_TRUE(spawn->enemyClone->GetComponent<EnemyHealth>()->IsAlive());
    EXPECT_EQ(CountNamed(rt(), "PatrolShield"), 1);
}

TEST_F(SpawnTest, WithoutATemplateItWarnsOnce) {
    Place("");
    Frames(5);
    int warnings = 0;
    for (auto& m : Messages(engine::LogLevel::Warning)) warnings += m.find("EnemySpawn") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace gctest
