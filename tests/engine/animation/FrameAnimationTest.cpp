/*
 * These tests put a Hero with a SpriteRenderer and a FrameAnimation into a scene and drive it
 * through named drivers. A test sets drivers, advances the animation, and then reads back the
 * animation, the frame, the sprite, the state values or the tick count. The first fixture calls
 * the animation system directly with exact seconds and shares one tick counter, so counts build up
 * across the steps of a test. The second fixture loads stored hero data instead and runs whole
 * engine frames.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

using engine::FrameAnimation;
using engine::FrameAnimationData;

// Frame times are powers of two so that whole steps land exactly on frame boundaries.
const char* kFrames = R"(
drivers: {moving: bool, grounded: {type: bool, default: true}, speed: float, completion: float, mode: int}
animations:
  - name: idle
    frames: [{sprite: tsheet/a, duration: 0.25}]
  - name: run
    frames:
      - {sprite: tsheet/a, duration: 0.125, drivers: {run: 0}}
      - {sprite: tsheet/b, duration: 0.125, drivers: {run: 16}}
      - {duration: 0.125}
      - {duration: 0.125, drivers: {run: 36, heavy: true, lean: 0.5}}
  - name: air
    loop: false
    frames: [{sprite: tsheet/b, duration: 0.125}, {duration: 0.125}]
  - name: slash
    progress: completion
    frames: [{duration: 0.1}, {duration: 0.1}, {duration: 0.2}]
rules:
  - {animation: air, when: {grounded: false}}
  - {animation: slash, when: {mode: 1}}
  - {animation: run, when: {moving: true, speed: {greater: 0.5}}}
  - {animation: idle}
)";

class FrameAnimationTest : public gctest::EngineFixture {
protected:
    // The temporary sprites are made before the text that names them is parsed. The counter
    // subscribes before the first step, so the tick that starts an animation is counted too.
    void SetUp() override {
        EngineFixture::SetUp();
        sprites = std::make_unique<animtest::TempSprites>();
        LoadSceneText(
            "objects:\n  - name: Hero\n    components:\n      - SpriteRenderer: {}\n      - FrameAnimation: {}\n");
        anim = Get<FrameAnimation>("Hero");
        renderer = Get<engine::SpriteRenderer>("Hero");
        ASSERT_TRUE(anim && renderer);
        anim->data = FrameAnimationData::FromText(kFrames);
        anim->onTick.Subscribe([this] { ++ticks; });
    }
    // The engine goes down first, so the temporary sprites outlive the scene that uses them.
    void TearDown() override {
        EngineFixture::TearDown();
        sprites.reset();
    }
    // Goes past the engine's frame loop, so a test decides exactly how much time passes.
    void Step(float seconds) { rt().GetSystem<engine::AnimationSystem>()->Advance(seconds); }
    std::string Sprite() const { return renderer->sprite ? renderer->sprite->name : "(none)"; }

    std::unique_ptr<animtest::TempSprites> sprites;
    FrameAnimation* anim = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    int ticks = 0;
};

TEST_F(FrameAnimationTest, RulesPickTheAnimationFromTheDrivers) {
    struct Case {
        bool moving, grounded;
        float speed;
        int mode;
        const char* want;
    };
    // The first matching rule wins, in the order of the text: grounded false beats both moving and
    // mode 1. A speed of 0.5 gives idle because the run rule needs strictly more than 0.5.
    const Case cases[] = {
        {false, true, 0, 0, "idle"}, {true, true, 1, 0, "run"},   {true, true, 0.5f, 0, "idle"},
        {true, false, 1, 0, "air"},  {true, true, 1, 1, "slash"}, {false, false, 0, 1, "air"},
    };
    // The rows share one component and drivers keep their values, so each row sets all four.
    for (const Case& c : cases) {
        anim->SetBool("moving", c.moving);
        anim->SetBool(FrameAnimation::StringToHash("grounded"), c.grounded);
        anim->SetFloat("speed", c.speed);
        anim->SetInt("mode", c.mode);
        Step(0.01f);
        EXPECT_EQ(anim->currentAnimation(), c.want) << c.moving << c.grounded << c.speed << c.mode;
    }
    // Stepping leaves the input drivers alone, so the last row's values can still be read.
    EXPECT_FALSE(anim->GetBool("grounded"));
    EXPECT_EQ(anim->GetInt("mode"), 1);
}

TEST_F(FrameAnimationTest, FramesAdvanceByTheirDurationsAndTickEachTime) {
    Step(0.125f);
    EXPECT_EQ(anim->currentAnimation(), "idle");
    EXPECT_EQ(ticks, 1) << "starting an animation is a frame advance";
    EXPECT_EQ(Sprite(), "tsheet/a");
    anim->SetBool("moving", true);
    anim->SetFloat("speed", 1);
    // The time of the step that starts an animation is not spent on its first frame. Otherwise
    // these 0.125 s would already reach frame 1 and tick twice.
    Step(0.125f);  // run starts at frame 0
    EXPECT_EQ(ticks, 2);
    Step(0.125f);
    EXPECT_EQ(anim->frameIndex(), 1);
    EXPECT_EQ(Sprite(), "tsheet/b");
    Step(0.0625f);
    EXPECT_EQ(ticks, 3) << "no tick inside a frame";
    // The 0.0625 s left over from the last step count as well. Nine advances take ticks from 3 to
    // 12 and the index from 1 to 10, which wraps to 10 % 4 = 2.
    Step(1.0625f);  // 1.125 s more: frames 2, 3, 0, 1, 2, 3, 0, 1, 2
    EXPECT_EQ(ticks, 12);
    EXPECT_EQ(anim->frameIndex(), 2);
    EXPECT_EQ(Sprite(), "tsheet/b") << "a frame without a sprite keeps the last one";
}

// The first step starts air with one tick and the long step moves to frame 1 with the second. With
// loop off, later time changes nothing.
TEST_F(FrameAnimationTest, AOneShotHoldsItsLastFrameWithoutTicking) {
    anim->SetBool("grounded", false);
    Step(0.01f);
    Step(1.f);
    EXPECT_EQ(anim->currentAnimation(), "air");
    EXPECT_EQ(anim->frameIndex(), 1);
    EXPECT_EQ(ticks, 2);
    Step(1.f);
    EXPECT_EQ(ticks, 2);
}

TEST_F(FrameAnimationTest, FramesWriteTheDriversOfTheCurrentState) {
    anim->SetBool("moving", true);
    anim->SetFloat("speed", 1);
    Step(0.01f);
    std::vector<int> runs;
    for (int i = 0; i < 5; ++i) {
        // Reading comes before stepping, so entry i belongs to frame i and the fifth entry shows
        // the wrap to frame 0.
        runs.push_back(anim->GetStateInt("run", -1));
        Step(0.125f);
    }
    // Frame 2 writes nothing, so the value of frame 1 carries on.
    EXPECT_EQ(runs, (std::vector<int>{0, 16, 16, 36, 0}));
    Step(0.25f);  // frame 2: heavy and lean still from frame 3 of the pass before
    EXPECT_TRUE(anim->GetStateBool("heavy"));
    EXPECT_FLOAT_EQ(anim->GetStateFloat(FrameAnimation::StringToHash("lean")), 0.5f);
    anim->SetBool("moving", false);
    Step(0.01f);
    EXPECT_EQ(anim->currentAnimation(), "idle");
    EXPECT_EQ(anim->GetStateInt("run", -1), -1) << "a new animation starts without the old one's values";
    // Without a fallback argument, a missing state value reads as 0.
    EXPECT_EQ(anim->GetStateInt("run"), 0);
    EXPECT_EQ(anim->GetStateInt("nothing", 7), 7);
}

TEST_F(FrameAnimationTest, AProgressDriverPicksTheFrame) {
    anim->SetInt("mode", 1);
    struct Case {
        float completion;
        int frame;
    };
    // Completion is a share of the total duration of 0.4 s, so the frames begin at 0, 0.25 and
    // 0.5. Values outside 0 to 1 hold the nearest end: 1.5 gives frame 2 and -1 gives frame 0.
    const Case cases[] = {{0, 0}, {0.24f, 0}, {0.26f, 1}, {0.6f, 2}, {1.5f, 2}, {-1, 0}};
    int before = ticks;
    for (const Case& c : cases) {
        anim->SetFloat("completion", c.completion);
        Step(0.01f);
        EXPECT_EQ(anim->frameIndex(), c.frame) << c.completion;
    }
    // Ticks come from the start, 0.26, 0.6 and the jump back at -1. The six steps add up to 0.06
    // s, less than the first frame lasts, so the clock alone would not move it.
    EXPECT_EQ(ticks - before, 4) << "start, then a tick only where the frame changed";
}

TEST_F(FrameAnimationTest, FlipAndUnknownDrivers) {
    // The setter reaches the renderer at once, while a write to the field takes effect with the
    // next step.
    anim->SetFlipX(true);
    EXPECT_TRUE(renderer->flipX);
    Step(0.01f);
    EXPECT_TRUE(renderer->flipX);
    anim->flipX = false;
    Step(0.01f);
    EXPECT_FALSE(renderer->flipX);
    anim->SetInt("ghost", 1);
    anim->SetInt("ghost", 1);
    anim->SetInt("moving", 1);
    int warnings = 0;
    for (auto& m : Messages(engine::LogLevel::Warning))
        warnings += m.find("'ghost' does not exist") != std::string::npos ||
                    m.find("'moving' has another type") != std::string::npos;
    // Three bad calls give two warnings: the repeated unknown name is reported once.
    EXPECT_EQ(warnings, 2);
}

TEST_F(FrameAnimationTest, DisabledItStopsTickingAndATickHandlerMayDisableIt) {
    Step(0.01f);
    anim->SetEnabled(false);
    Step(2.f);
    EXPECT_EQ(ticks, 1);
    anim->SetEnabled(true);
    anim->SetBool("moving", true);
    anim->SetFloat("speed", 1);
    // This handler relies on running after the counting one from SetUp, so it sees the third tick
    // already counted. Disabling in the middle of a step drops the advances still due in it.
    anim->onTick.Subscribe([this] {
        if (ticks == 3) anim->SetEnabled(false);
    });
    Step(0.01f);
    Step(1.f);  // would be eight ticks; the third one disables it
    EXPECT_EQ(ticks, 3);
}

class HeroFramesTest : public gctest::EngineFixture {};

TEST_F(HeroFramesTest, HeroDataFollowsThePresentationDrivers) {
    if (!engine::Assets::Load<engine::Sprite>("hero/idle_0"))
        GTEST_SKIP() << "the hero sheet is not generated in this build";
    std::string error;
    auto data = engine::Assets::Load<FrameAnimationData>("anim/hero", error);
    ASSERT_TRUE(data) << error;
    LoadSceneText(
        "objects:\n  - name: Hero\n    components:\n      - SpriteRenderer: {}\n      - FrameAnimation: {data: "
        "anim/hero}\n");
    auto* anim = Get<FrameAnimation>("Hero");
    // Read before any driver is set, so this is the value the data starts with.
    EXPECT_EQ(anim->GetInt("attackType"), 9);
    struct Case {
        bool grounded, moving, rising;
        const char* want;
    };
    const Case cases[] = {{true, false, false, "idle"},
                          {true, true, false, "run"},
                          {false, true, true, "jump"},
                          {false, true, false, "fall"}};
    for (const Case& c : cases) {
        anim->SetBool("isGrounded", c.grounded);
        anim->SetBool("isMoving", c.moving);
        anim->SetBool("jumpDirection", c.rising);
        Frames(1);
        EXPECT_EQ(anim->currentAnimation(), c.want);
    }
    // The last case left isMoving true, so landing is enough to make the hero run again.
    anim->SetBool("isGrounded", true);
    std::vector<int> steps;
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        int run = anim->GetStateInt("run");
        // An animation frame lasts several engine frames, so repeats of a value are skipped and
        // only changes between 16 and 36 are kept.
        if ((run == 16 || run == 36) && (steps.empty() || steps.back() != run)) steps.push_back(run);
    }
    EXPECT_EQ(steps, (std::vector<int>{16, 36, 16, 36})) << "70 frames of running: ten animation frames, two strides";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
