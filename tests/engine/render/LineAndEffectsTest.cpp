// Lines and step gradients, particles, and the sprite shatter with its explosion push.
#include "ArtFixture.h"
#include "engine/render/ExplosionForce.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShatter.h"

namespace gctest {
namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

Gradient Step(float percentage, Color start, Color base) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    // The single alpha key holds alpha at 1 along the whole gradient.
    g.SetKeys({{start, percentage}, {percentage >= 1 ? start : base, 1}}, {{1, 0}});
    return g;
}

TEST(GradientTest, StepModeGivesEachPointTheFirstKeyAtOrAfterIt) {
    struct Case {
        float percentage, t;
        Color expected;
    };
    const Color s{1, 0, 0}, b{0, 0, 1};
    // The last two rows step outside 0..1: -3 must give the start colour and 7 the last key's
    // colour, so out-of-range points clamp to the ends. With percentage 0 the start colour
    // survives only at exactly 0.
    const Case cases[] = {
        {0.5f, 0.f, s}, {0.5f, 0.5f, s}, {0.5f, 0.51f, b}, {0.5f, 1.f, b},  {1.f, 0.99f, s},
        {1.f, 1.f, s},  {0.f, 0.f, s},   {0.f, 0.01f, b},  {0.5f, -3.f, s}, {0.5f, 7.f, b},
    };
    for (auto& c : cases)
        EXPECT_EQ(Step(c.percentage, s, b).Evaluate(c.t), c.expected) << c.percentage << " at " << c.t;
}

TEST(GradientTest, BlendModeInterpolatesColourAndAlpha) {
    Gradient g;
    g.SetKeys({{Color{0, 0, 0}, 1}, {Color{1, 1, 1}, 0}}, {{0, 0}, {1, 1}});  // given out of order
    // Once sorted, the keys run from white at 0 to black at 1, so a quarter of the way along the
    // colour is 1 - 0.25 = 0.75, while alpha rises the other way to 0.25.
    Color mid = g.Evaluate(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.25f, 1e-5f);
    // A gradient that was never given keys evaluates to plain white, so it leaves whatever it
    // tints unchanged.
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
}

class LineTest : public ArtFixture {};

TEST_F(LineTest, StepGradientSplitsTheLineAtItsPercentage) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Wire
    components:
      - LineRenderer: {positions: [[-4, 0], [0, 0], [4, 0]], startWidth: 0.5, endWidth: 0.5}
)");
    auto* lr = Get<engine::LineRenderer>("Wire");
    // The line runs 8 units from x -4, so a quarter of its length ends at x -2. The middle point
    // sits at 0.5, which means the colour change has to be made between two given points.
    lr->colorGradient = Step(0.25f, kRed, kBlue);
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(-3, 0), kRed)) << Str(PixelAt(-3, 0));
    // x -2.1 is 0.2375 of the way along and x -1.9 is 0.2625, one on each side of the step at
    // 0.25.
    EXPECT_TRUE(Near(PixelAt(-2.1f, 0), kRed));
    EXPECT_TRUE(Near(PixelAt(-1.9f, 0), kBlue)) << "the split lies inside a segment";
    EXPECT_TRUE(Near(PixelAt(3, 0), kBlue));
    EXPECT_TRUE(Near(PixelAt(0, 0.5f), kBlack)) << "half a width of 0.5 is 0.25";
    // At 1 the base colour must vanish entirely; x 3.9 is 0.9875 of the way along. No frame is run
    // in between, so the new gradient has to show at the next draw.
    lr->colorGradient = Step(1.f, kRed, kBlue);
    EXPECT_TRUE(Near(PixelAt(3.9f, 0), kRed));
}

TEST_F(LineTest, LocalSpaceFollowsTheObjectAndBadIndicesAreLoggedNotFatal) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Wire
    position: [0, 2]
    components:
      - LineRenderer: {positions: [[-1, 0], [1, 0]], useWorldSpace: false, startWidth: 0.4, endWidth: 0.4, startColor: '#00ff00', endColor: '#00ff00'}
)");
    auto* lr = Get<engine::LineRenderer>("Wire");
    Frames(1);
    // The points are given at local y 0 and the object stands at y 2, so the line belongs at world
    // y 2 and nowhere near the origin.
    EXPECT_TRUE(Near(PixelAt(0, 2), kGreen));
    EXPECT_TRUE(Near(PixelAt(0, 0), kBlack));
    // The write past the end and the read before the start must each log one error, which makes
    // the two counted below. The read falls back to a zero vector.
    lr->SetPosition(5, {0, 0, 0});
    EXPECT_EQ(lr->GetPosition(-1), (engine::Vec3{}));
    EXPECT_EQ(Errors().size(), 2u);
    // From -1 to 1 the line is still 2 long, so the refused write neither added a point nor moved
    // one.
    EXPECT_FLOAT_EQ(lr->WorldLength(), 2.f);
}

TEST_F(LineTest, WireMaterialOnALineFillsUpToItsValue) {
    WriteBasicArt();
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Wire
    components:
      - LineRenderer: {positions: [[-4, 0], [4, 0]], startWidth: 0.5, endWidth: 0.5}
)");
    auto* lr = Get<engine::LineRenderer>("Wire");
    auto base = std::make_shared<engine::Material>("Sprite");
    auto fill = std::make_shared<engine::Material>("Wire");
    fill->SetTexture("_MainTex", engine::Assets::Load<engine::Sprite>("solid/white"));
    // Materials draw in list order over the same line: the base covers its full length, then the
    // fill goes on top.
    lr->materials = {base, fill};
    lr->startColor = lr->endColor = Color{0.2f, 0.2f, 0.2f};
    // GetMaterials swaps in copies belonging to this renderer, so the parameters have to be set
    // through the returned list. Setting them on `fill` would not change what is drawn.
    auto& mats = lr->GetMaterials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[1], fill) << "per-object copies";
    // Half of the 8 units is filled, from x -4 to x 0. That is why x -2 shows the fill and x 2 the
    // grey base.
    mats[1]->SetFloat("_FillingValue", 0.5f);
    mats[1]->SetColor("_Color", kRed);
    mats[1]->SetFloat("_ColorBlendValue", 1.f);
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(-2, 0), kRed)) << Str(PixelAt(-2, 0));
    EXPECT_TRUE(Near(PixelAt(2, 0), Color{0.2f, 0.2f, 0.2f})) << "the base shows beyond the fill";
}

TEST_F(LineTest, WirePiecesOffTheScreenAreNotDrawn) {
    WriteBasicArt();
    // A vertical wire (drawn as triangles), on screen and then moved far to the right of it.
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Wire
    components:
      - LineRenderer: {positions: [[0, -2], [0, 2]], startWidth: 0.5, endWidth: 0.5, useWorldSpace: false}
)");
    auto* lr = Get<engine::LineRenderer>("Wire");
    auto fill = std::make_shared<engine::Material>("Wire");
    fill->SetTexture("_MainTex", engine::Assets::Load<engine::Sprite>("solid/red"));
    // Four tiles over the 4 unit wire; the draw call count below relies on each tile being a draw
    // of its own.
    fill->SetFloat("_Tiling", 4.f);
    lr->materials = {fill};
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(0, 0), kRed)) << Str(PixelAt(0, 0));
    // The count is read after PixelAt has drawn the wire in view and serves as the baseline for
    // the hidden frame.
    const int onScreen = rs().lastDrawCalls();
    // useWorldSpace is false, so moving the object carries the wire along; at x 40 all of it lies
    // beyond the right edge of the view.
    Find("Wire")->transform.SetPosition(engine::Vec3{40, 0, 0});
    rs().DrawFrame();
    EXPECT_EQ(rs().lastDrawCalls(), onScreen - 4) << "its four tiles still went to SDL";
}

class EffectsTest : public ArtFixture {
protected:
    void SetUp() override {
        ArtFixture::SetUp();
        WriteBasicArt();
    }
};

TEST_F(EffectsTest, ParticlesBurstLiveTheirLifetimeAndFreezeWhilePaused) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Sparks
    components:
      - ParticleSystem: {burstCount: 5, emissionRate: 0, startLifetime: 0.5, startSpeed: 4, loop: false, duration: 1, maxParticles: 8}
)");
    auto* ps = Get<engine::ParticleSystem>("Sparks");
    // The burst is already there before the first frame has run.
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(1);
    float r1 = ps->ParticlePosition(0).Length();
    EXPECT_NEAR(r1, 4.f / 60.f, 1e-4f) << "moved one frame at 4 units a second";
    // With time stopped, ten more frames must neither move nor age a particle. The scale is set
    // back to 1 before the lifetime check, which needs time to pass.
    engine::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(ps->ParticlePosition(0).Length(), r1, 1e-6f);
    engine::Time::SetTimeScale(1);
    // Five live plus ten requested would be 15; only three more fit under the limit of 8.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 8) << "never above maxParticles";
    // 0.6 seconds outlasts the 0.5 second lifetime of the burst and of the later particles alike,
    // and with loop off no second burst refills the system.
    Seconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, EmissionRateAndGravity) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Rain
    components:
      - ParticleSystem: {emissionRate: 30, startLifetime: 10, startSpeed: 0, gravityModifier: 1, maxParticles: 100}
)");
    auto* ps = Get<engine::ParticleSystem>("Rain");
    Seconds(1);
    // A rate of 30 over one second gives 30, with one either way allowed for where the frames
    // fall. The lifetime of 10 seconds keeps deaths out of the count.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_LT(ps->ParticlePosition(0).y, -3.f) << "fell for about a second";
    // Passing true also removes the live particles, which would otherwise last for seconds yet.
    // The five frames after it would emit two or so at this rate if emission were still running.
    ps->Stop(true);
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, ShatterBreaksTheSpriteExplosionPushesAndTheObjectGoes) {
    LoadSceneText(std::string(kCamera) + R"(
objects:
  - name: Corpse
    position: [1, 0]
    components:
      - SpriteRenderer: {sprite: solid/red}
      - SpriteShatter: {columns: 2, rows: 2, pieceLifetime: 1, scatterSpeed: 0, gravityScale: 0}
  - name: Boom
    components:
      - ExplosionForce: {force: 10, radius: 4, upwardsModifier: 0}
)");
    auto* shatter = Get<engine::SpriteShatter>("Corpse");
    // The unit sprite at x 1 covers 0.5 to 1.5 and breaks into four half-unit pieces, the upper
    // left one centred at (0.75, 0.25). Scatter speed and gravity are 0, so any velocity seen
    // later comes from the explosion.
    shatter->Shatter();
    EXPECT_EQ(shatter->pieceCount(), 4);
    // The renderer has to be off, or the whole sprite would still be drawn together with its
    // pieces.
    EXPECT_FALSE(Get<engine::SpriteRenderer>("Corpse")->enabled());
    EXPECT_TRUE(Near(PixelAt(0.75f, 0.25f), kRed)) << "pieces draw where the sprite was";
    Get<engine::ExplosionForce>("Boom")->DoExplosion({0, 0});
    for (int i = 0; i < 4; ++i) EXPECT_GT(shatter->PieceVelocity(i).x, 0.f) << "pushed away from the blast on the left";
    // The pieces last 1 second and the object is removed with them, so `shatter` must not be used
    // from here on.
    Seconds(1.1f);
    EXPECT_EQ(Find("Corpse"), nullptr);
    // Nothing to break is a warning, not a crash.
    rt().CreateObject("Empty")->AddComponent<engine::SpriteShatter>()->Shatter();
    EXPECT_TRUE(Logged("nothing to shatter", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace gctest
