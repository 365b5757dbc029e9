// The hero as the player sees, hears and feels it: the hero template with its frame animation and
// PlayerRenderer, driven through input. Animations picked by situation, the facing flip, the flash while
// invincible, the charge outline, footsteps on the run frames, the landing step, and the haptics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationGraph.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/data/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerRenderer.h"

using Player::AttackType;
using Player::PlayerState;
using Strings = std::vector<std::string>;

namespace {

class PlayerLook : public herotest::HeroFixture {
protected:
    /// The hero template (which wires its own presentation) on a long floor (x -20..40, top at y 0), with an
    /// animation controller for the charge triggers. It wakes after the test's materials are in place.
    void LoadLookingHero(engine::Vec2 at = {0, herotest::kStandY}, int settleFrames = 3) {
        LoadSceneText(R"(
scene: HeroLook
objects:
  - name: Floor
    position: [10, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [60, 1]}}]
  - template: player/Hero
    name: Hero
    active: false
    position: [)" + std::to_string(at.x) +
                      ", " + std::to_string(at.y) + R"(]
    components:
      - AnimationController: {}
)");
        hero = Find("Hero");
        ASSERT_NE(hero, nullptr);
        pc = hero->GetComponent<Player::PlayerController>();
        body = hero->GetComponent<engine::Body>();
        look = hero->GetComponent<Player::PlayerRenderer>();
        anim = hero->GetComponent<engine::FrameAnimation>();
        sprite = hero->GetComponent<engine::SpriteRenderer>();
        animator = hero->GetComponent<engine::AnimationController>();
        ASSERT_TRUE(pc && body && look && anim && sprite && animator);
        sprite->material = std::make_shared<engine::Material>("Outline");
        flash = std::make_shared<engine::Material>("Flash");
        look->flashMaterial = flash;
        animator->graph = engine::AnimationGraph::FromText(R"(
parameters: {ZeroDone: trigger, OneDone: trigger}
layers: [{name: Base, states: [{name: Idle}]}]
)");
        hero->SetActive(true);
        Frames(settleFrames);
        rt().recorder().sounds.clear();
        rt().recorder().haptics.clear();
    }

    int Played(std::string_view clip) const {
        int n = 0;
        for (auto& s : sounds()) n += s.clip == clip;
        return n;
    }
    int Steps() const {
        int n = 0;
        for (auto& s : sounds()) n += s.clip.starts_with("sfx/footstep_");
        return n;
    }
    int Landings() const {
        int n = 0;
        for (auto& s : sounds()) n += s.clip == "sfx/land";
        return n;
    }
    int Haptic(std::string_view strength) const {
        int n = 0;
        for (auto& h : haptics()) n += h == strength;
        return n;
    }
    float OutlineAlpha() const { return look->originalMaterial()->GetFloat(engine::Material::ids().outlineAlpha, -1); }
    std::string OutlineTex() const {
        const auto& t = look->originalMaterial()->GetTexture(engine::Material::ids().outlineTex);
        return t ? t->name : "";
    }
    /// Holds the jump for a full rise and lets the hero come down again.
    void JumpAndLand() {
        Press("Jump");
        Frames(10);
        Release("Jump");
        ASSERT_TRUE(FramesUntilGrounded());
    }

    Player::PlayerRenderer* look = nullptr;
    engine::FrameAnimation* anim = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::AnimationController* animator = nullptr;
    std::shared_ptr<engine::Material> flash;
};

TEST_F(PlayerLook, EachSituationPlaysItsAnimation) {
    LoadLookingHero();
    EXPECT_EQ(anim->currentAnimation(), "idle");
    EXPECT_EQ(sprite->sprite->name.rfind("hero/idle", 0), 0u) << sprite->sprite->name;

    Move({1, 0});
    Frames(2);
    EXPECT_EQ(anim->currentAnimation(), "run");

    Press("Jump");
    Frames(3);
    EXPECT_EQ(anim->currentAnimation(), "jump");
    Tap("Attack_Zero");  // in the air: the spin, which lasts while the hero rises
    Frames(1);
    EXPECT_EQ(pc->Attack(), AttackType::SpinSlash);
    EXPECT_EQ(anim->currentAnimation(), "spin");
    Release("Jump");
    Frames(8);  // the rise stops on release; the hero comes down
    EXPECT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_EQ(anim->currentAnimation(), "fall");
    ASSERT_TRUE(FramesUntilGrounded());
    Move({0, 0});
    Frames(2);
    EXPECT_EQ(anim->currentAnimation(), "idle");

    Tap("Attack_One");  // standing: the first combo hit, drawn from its completion
    Frames(1);
    EXPECT_EQ(anim->currentAnimation(), "slash");
    EXPECT_EQ(sprite->sprite->name, "hero/slash_0");
    Frames(12);
    EXPECT_EQ(sprite->sprite->name, "hero/slash_1");

    pc->EnterHitState(pc->transform().position().x - 1);
    Frames(1);
    EXPECT_EQ(anim->currentAnimation(), "hurt");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_FALSE(Logged("driver")) << "every driver the renderer writes exists in anim/hero";
}

TEST_F(PlayerLook, DriversCarryTheDirectionsAndNumbersTheRulesTest) {
    LoadLookingHero();
    struct Case {
        const char* what;
        float attackerDx;
        bool hitDirection;
    };
    // Facing right: a blow from the right throws the hero back (against its facing), one from the left
    // pushes it the way it faces.
    for (Case c : {Case{"from the front", 1, false}, Case{"from behind", -1, true}}) {
        pc->hitStopwatch.Reset();
        pc->EnterHitState(pc->transform().position().x + c.attackerDx);
        Frames(1);
        EXPECT_EQ(anim->GetInt(Player::PlayerRenderer::Drivers::State), 2) << c.what;
        EXPECT_EQ(anim->GetBool(Player::PlayerRenderer::Drivers::HitDirection), c.hitDirection) << c.what;
        EXPECT_TRUE(anim->GetBool(Player::PlayerRenderer::Drivers::JumpDirection)) << c.what << ": thrown upwards";
        EXPECT_FALSE(anim->GetBool(Player::PlayerRenderer::Drivers::IsGrounded)) << c.what;
        ASSERT_TRUE(FramesUntilGrounded());
        Frames(30);
    }
    Move({1, 0});
    Frames(3);
    Tap("Attack_One");
    Frames(1);
    EXPECT_EQ(anim->GetInt(Player::PlayerRenderer::Drivers::AttackType), 3) << "RunSlash";
    EXPECT_TRUE(anim->GetBool(Player::PlayerRenderer::Drivers::IsMoving));
    EXPECT_FALSE(anim->GetBool(Player::PlayerRenderer::Drivers::IsRunAttackDone)) << "inside its cooldown";
    float early = anim->GetFloat(Player::PlayerRenderer::Drivers::AttackCompletion);
    Frames(4);
    EXPECT_GT(anim->GetFloat(Player::PlayerRenderer::Drivers::AttackCompletion), early);
    EXPECT_TRUE(anim->GetBool(Player::PlayerRenderer::Drivers::IsRunAttackDone));
    Move({0, 0});
    Frames(2);
    EXPECT_EQ(anim->GetInt(Player::PlayerRenderer::Drivers::AttackType), 9) << "None";
    EXPECT_EQ(anim->GetInt(Player::PlayerRenderer::Drivers::State), 0);
}

TEST_F(PlayerLook, SpriteMirrorsWhenFacingLeftAndKeepsItWhenStopping) {
    LoadLookingHero();
    EXPECT_FALSE(sprite->flipX);
    struct Step {
        engine::Vec2 move;
        bool flipped;
    };
    for (Step s : {Step{{-1, 0}, true}, Step{{0, 0}, true}, Step{{1, 0}, false}, Step{{0, 0}, false},
                   Step{{-0.3f, 0.8f}, true}}) {
        Move(s.move);
        Frames(2);
        EXPECT_EQ(pc->FacingDirection(), s.flipped ? -1 : 1);
        EXPECT_EQ(sprite->flipX, s.flipped) << "move " << s.move.x;
    }
}

TEST_F(PlayerLook, FlashesTwoTicksInFourWhileInvincibleAndShowsItsOwnMaterialAtTheNextTickAfter) {
    LoadLookingHero();
    struct TickSeen {
        bool invincible;
        bool flashed;
    };
    std::vector<TickSeen> ticks;
    anim->onTick.Subscribe([&] { ticks.push_back({pc->IsInvicible(), sprite->material == flash}); });

    pc->EnterHitState(pc->transform().position().x + 1);
    ASSERT_TRUE(pc->IsInvicible());
    while (pc->IsInvicible()) Frames(1);
    size_t during = ticks.size();
    Frames(40);

    ASSERT_GE(during, 8u) << "the hit, fall and idle animations tick fast enough to flash";
    for (size_t i = 0; i < during; ++i) {
        EXPECT_TRUE(ticks[i].invincible);
        EXPECT_EQ(ticks[i].flashed, i % 4 < 2) << "tick " << i;
    }
    ASSERT_GT(ticks.size(), during);
    for (size_t i = during; i < ticks.size(); ++i) EXPECT_FALSE(ticks[i].flashed) << "tick " << i;
    EXPECT_EQ(sprite->material, look->originalMaterial());

    // A second hit starts the cycle over from the flash.
    ticks.clear();
    pc->EnterHitState(pc->transform().position().x + 1);
    Frames(12);
    ASSERT_FALSE(ticks.empty());
    EXPECT_TRUE(ticks.front().flashed);
}

TEST_F(PlayerLook, HeldButtonShowsItsOutlineExactlyWhenAReleaseWouldCharge) {
    LoadLookingHero();
    Press("Attack_Zero");
    int frames = 0;
    while (OutlineAlpha() != 1 && frames < 60) {
        EXPECT_EQ(OutlineAlpha(), 0);
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "AttackChargeTime is 0.5 s: 30 frames of 1/60 s";
    EXPECT_EQ(OutlineTex(), "hero/outline_zero");
    EXPECT_TRUE(animator->GetBool("ZeroDone"));
    EXPECT_FALSE(animator->GetBool("OneDone"));
    EXPECT_EQ(Played("sfx/charge"), 1);
    EXPECT_EQ(haptics(), (Strings{"medium", "light"})) << "the press's own slash, then the charge";

    // Releasing on the frame the ring appeared gives the charged attack: the ring never promises too early.
    Release("Attack_Zero");
    Frames(1);
    EXPECT_EQ(pc->Attack(), AttackType::TripleSlash);
    EXPECT_EQ(pc->attackBlade(), Find("Hero/Blade/GroundCharged_Zero"));
    EXPECT_EQ(OutlineAlpha(), 0) << "the release clears the charge";
    EXPECT_EQ(Played("sfx/charge"), 1);
}

TEST_F(PlayerLook, SecondButtonDoesNotChargeUntilTheFirstIsReleased) {
    LoadLookingHero();
    Press("Attack_Zero");
    Frames(31);
    animator->ResetTrigger("ZeroDone");
    Press("Attack_One");
    Frames(40);
    EXPECT_EQ(OutlineTex(), "hero/outline_zero");
    EXPECT_EQ(OutlineAlpha(), 1);
    EXPECT_FALSE(animator->GetBool("ZeroDone")) << "fired once, not every frame of the hold";
    EXPECT_FALSE(animator->GetBool("OneDone"));
    EXPECT_EQ(Played("sfx/charge"), 1);

    Release("Attack_Zero");  // One starts charging now
    Frames(1);
    EXPECT_EQ(OutlineAlpha(), 0);
    Frames(31);
    EXPECT_EQ(OutlineAlpha(), 1);
    EXPECT_EQ(OutlineTex(), "hero/outline_one");
    EXPECT_TRUE(animator->GetBool("OneDone"));
    EXPECT_EQ(Played("sfx/charge"), 2);
    EXPECT_EQ(Haptic("light"), 2);
}

TEST_F(PlayerLook, OutlineTextureFollowsWhichChargesAreDone) {
    LoadLookingHero();
    Frames(30);  // past AttackChargeTime since the time stamps' start at 0
    struct Case {
        bool zero, one;
        float alpha;
        const char* tex;
    };
    const Case cases[] = {{true, false, 1, "hero/outline_zero"},
                          {true, true, 1, "hero/outline_both"},
                          {false, true, 1, "hero/outline_one"},
                          {false, false, 0, nullptr}};
    for (const Case& c : cases) {
        pc->IsAttackDown_Zero = c.zero;
        pc->IsAttackDown_One = c.one;
        Frames(1);
        EXPECT_EQ(OutlineAlpha(), c.alpha) << c.zero << c.one;
        if (c.tex) {
            EXPECT_EQ(OutlineTex(), c.tex) << c.zero << c.one;
        }
    }
    EXPECT_EQ(Played("sfx/charge"), 2) << "Zero came on once and One came on once";
}

TEST_F(PlayerLook, FootstepOnEachMarkedRunFrameNotOnEveryFrameItShows) {
    LoadLookingHero();
    Frames(60);
    EXPECT_EQ(Steps(), 0) << "standing makes no steps";

    Move({1, 0});
    std::vector<int> stepFrames;
    for (int f = 0; f < 70; ++f) {
        int before = Steps();
        Frames(1);
        if (Steps() > before) stepFrames.push_back(f);
    }
    // Run frames last 0.1 s; the marked ones (16 and 36) are the second and fifth of six: one step every
    // 0.3 s, each marked frame shown for 6 frames but heard once.
    ASSERT_EQ(stepFrames.size(), 4u) << testing::PrintToString(stepFrames);
    EXPECT_NEAR(stepFrames[0], 7, 1);
    for (size_t i = 1; i < stepFrames.size(); ++i) EXPECT_NEAR(stepFrames[i] - stepFrames[i - 1], 18, 1);
}

TEST_F(PlayerLook, FirstLandingAfterAppearingIsSilentAndLaterOnesSoundOnce) {
    LoadLookingHero({0, 4}, 1);
    ASSERT_TRUE(FramesUntilGrounded());
    Frames(5);
    EXPECT_EQ(Landings(), 0) << "appearing in the air";

    JumpAndLand();
    Frames(1);
    EXPECT_EQ(Landings(), 1);
    Frames(30);
    EXPECT_EQ(Landings(), 1) << "one sound per landing, not per grounded frame";

    // Re-enabled while standing (a respawn onto the ground): the body's contacts come back a step later,
    // so that is the silent landing and the next real one is heard.
    hero->SetActive(false);
    Frames(2);
    hero->SetActive(true);
    Frames(5);
    EXPECT_EQ(Landings(), 1);
    JumpAndLand();
    Frames(1);
    EXPECT_EQ(Landings(), 2);

    // Re-enabled in the air: the landing that follows is silent.
    Press("Jump");
    Frames(8);
    hero->SetActive(false);
    Frames(2);
    hero->SetActive(true);
    Release("Jump");
    ASSERT_TRUE(FramesUntilGrounded());
    Frames(2);
    EXPECT_EQ(Landings(), 2);
    JumpAndLand();
    Frames(1);
    EXPECT_EQ(Landings(), 3);
    EXPECT_EQ(Steps(), 0) << "a landing has its own sound, not a footstep";
}

TEST_F(PlayerLook, EveryAttackGivesOneMediumHapticAndEveryChargeALightOne) {
    LoadLookingHero();
    // The standing combo: each hit is its own attack, and each is felt once.
    for (int hit = 1; hit <= 3; ++hit) {
        Tap(hit == 2 ? "Attack_One" : "Attack_Zero");
        Frames(1);
        EXPECT_EQ(Haptic("medium"), hit) << "hit " << hit;
        if (hit == 1) {
            // The blade's box flickering off and on within the blow is not a second blow.
            engine::SceneObject* blade = nullptr;
            for (auto& box : look->hitBoxes)
                if (box && box->isActiveAndEnabled()) blade = &box->sceneObject();
            ASSERT_NE(blade, nullptr);
            blade->SetActive(false);
            Frames(1);
            blade->SetActive(true);
            Frames(1);
            EXPECT_EQ(Haptic("medium"), 1);
            Frames(6);
            continue;
        }
        Frames(8);
    }
    Frames(40);
    ASSERT_EQ(pc->State(), PlayerState::Movement);
    EXPECT_EQ(Haptic("medium"), 3) << "blades going off give nothing";

    // A charged release: the press's slash, the light tap at the charge, the charged slash's blade.
    Press("Attack_One");
    Frames(31);
    EXPECT_EQ(haptics(), (Strings{"medium", "medium", "medium", "medium", "light"}));
    Release("Attack_One");
    Frames(1);
    EXPECT_EQ(haptics().back(), "medium");
    EXPECT_EQ(Haptic("medium"), 5);
}

TEST_F(PlayerLook, TeleportSoundIsReachableByNameFromData) {
    LoadLookingHero();
    ASSERT_TRUE(engine::Reflection::Call(look, "PlayTeleportSound"));
    EXPECT_EQ(Played("sfx/teleport"), 1);
}

TEST_F(PlayerLook, MissingPartnersAreReportedOnceAndNothingElseBreaks) {
    LoadSceneText(R"(
objects:
  - name: Lonely
    components: [PlayerRenderer]
  - name: NoMaterialShader
    components:
      - SpriteRenderer: {}
      - FrameAnimation: {data: anim/hero}
      - PlayerRenderer: {}
)");
    Frames(30);
    EXPECT_TRUE(Logged("Lonely:PlayerRenderer: needs a PlayerController", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("Lonely:PlayerRenderer: needs a FrameAnimation", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("does not draw the charge outline", engine::LogLevel::Warning));
    EXPECT_EQ(Errors().size(), 3u) << "only the two partners of Lonely and the controller of the other";
}

}  // namespace
