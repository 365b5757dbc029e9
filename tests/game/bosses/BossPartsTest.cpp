// The pieces that dress a boss: the death effect's rising rate of explosions, pupils that follow the hero,
// the laser's hum and outro, and the eye that flashes every one of its sprites.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/BossDeathEffect.h"
#include "game/bosses/BossEyeBallController.h"
#include "game/bosses/BossLaserSoundController.h"
#include "game/bosses/BossNormalEyeRenderer.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

using BossPartsTest = EngineFixture;

int Alive(engine::Runtime& rt, const std::string& name) {
    int n = 0;
    rt.ForEachObject([&](engine::SceneObject& o) { n += o.name == name && !o.IsDestroying(); });
    return n;
}

TEST_F(BossPartsTest, DeathEffectSpeedsUpFromOneToTenASecondThenStops) {
    LoadSceneText(R"(
objects:
  - name: Effect
    position: [3, 1]
    components: [{BossDeathEffect: {exp: effects/Explosion, radius: 2}}]
)");
    // One explosion goes off each time the effect moves its next-explosion time on.
    auto* effect = Get<BossDeathEffect>("Effect");
    auto tally = [&](int frames) {
        int born = 0;
        for (int i = 0; i < frames; ++i) {
            const float before = effect->nextCounter;
            Frames(1);
            born += effect->nextCounter != before;
            rt().ForEachObject([&](engine::SceneObject& o) {
                if (o.name != "Explosion" || o.IsDestroying()) return;
                const engine::Vec2 d = o.transform.position().xy() - engine::Vec2{3, 6};
                EXPECT_LE(d.Length(), 2.001f) << "outside the circle 5 above the effect";
            });
        }
        return born;
    };
    // The rate is 1 + 0.9 t a second: the first two seconds go off at 0, 1, 1.53 and 1.95 s.
    EXPECT_EQ(tally(120), 4);
    Seconds(6);
    EXPECT_GE(tally(60), 8);  // from 8 s to 9 s: between 8.2 and 9.1 a second
    Seconds(1.5f);
    EXPECT_EQ(Get<BossDeathEffect>("Effect"), nullptr) << "the behaviour removes itself after 10 s";
    EXPECT_NE(Find("Effect"), nullptr) << "its object stays";
    Seconds(1);
    EXPECT_EQ(Alive(rt(), "Explosion"), 0);
}

TEST_F(BossPartsTest, PupilsKeepTheirRadiusAndTurnToTheHero) {
    LoadSceneText(R"(
objects:
  - {name: Hero, tag: Player, position: [10, 2]}
  - name: Eye
    position: [0, 2]
    components: [{BossEyeBallController: {eyes: [{ref: Eye/Pupil}, {ref: Eye/Far}]}}]
    children:
      - {name: Pupil, position: [0.3, 0.4]}
      - {name: Far, position: [0, -1]}
)");
    Frames(1);
    EXPECT_NEAR(Find("Eye/Pupil")->transform.localPosition.x, 0.5f, 1e-5f);
    EXPECT_NEAR(Find("Eye/Pupil")->transform.localPosition.y, 0.f, 1e-5f);
    EXPECT_NEAR(Find("Eye/Far")->transform.localPosition.x, 1.f, 1e-5f);
    Find("Hero")->transform.localPosition = {0, -5, 0};
    Frames(1);
    EXPECT_NEAR(Find("Eye/Pupil")->transform.localPosition.y, -0.5f, 1e-5f);
    // On the eye's centre the pupils look straight out.
    Find("Hero")->transform.localPosition = {0, 2, 0};
    Frames(1);
    EXPECT_EQ(Find("Eye/Far")->transform.localPosition.xy(), (engine::Vec2{0, 0}));
}

TEST_F(BossPartsTest, LaserHumsWhileOnAndPlaysItsOutroWhenSwitchedOff) {
    LoadSceneText(R"(
objects:
  - name: Sound
    components: [{AudioSource: {playOnAwake: false}}]
  - name: Laser
    active: false
    components: [{BossLaserSoundController: {audioSource: {ref: Sound}, loopClip: sfx/charge, outroClip: sfx/explosion}}]
)");
    auto* source = Get<engine::AudioSource>("Sound");
    Find("Laser")->SetActive(true);
    Frames(1);
    EXPECT_TRUE(source->loop);
    ASSERT_FALSE(sounds().empty());
    EXPECT_NE(sounds().back().clip.find("charge"), std::string::npos);
    Find("Laser")->SetActive(false);
    Frames(1);
    EXPECT_FALSE(source->loop);
    EXPECT_NE(sounds().back().clip.find("explosion"), std::string::npos);
}

TEST_F(BossPartsTest, EyeFlashesEverySpriteAndGivesEachItsOwnMaterialBack) {
    LoadSceneText(R"(
objects:
  - name: Eye
    components: [{BossNormalEyeRenderer: {eyes: [{ref: Eye/Ball}, {ref: Eye/Lid}]}}]
    children:
      - {name: Ball, components: [{SpriteRenderer: {sprite: patrol/walk_0, material: materials/HeroOutline}}]}
      - {name: Lid, components: [{SpriteRenderer: {sprite: patrol/walk_0}}]}
)");
    auto* ball = Get<engine::SpriteRenderer>("Eye/Ball");
    auto* lid = Get<engine::SpriteRenderer>("Eye/Lid");
    const auto ballOwn = ball->material, lidOwn = lid->material;
    ASSERT_NE(ballOwn, lidOwn);
    Get<BossNormalEyeRenderer>("Eye")->BlinkOnCall();
    EXPECT_EQ(ball->material->kind(), engine::ShaderKind::Flash);
    EXPECT_EQ(lid->material->kind(), engine::ShaderKind::Flash);
    Frames(6);  // 0.1 s, past the fifteenth of a second
    EXPECT_EQ(ball->material, ballOwn);
    EXPECT_EQ(lid->material, lidOwn);
}

}  // namespace
}  // namespace gctest
