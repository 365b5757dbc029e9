// The hint line and the things that write on it: timed hints, hint areas entered by the hero (and by what
// must not show a hint), and control hints playing their press.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/ui/ControlHint.h"
#include "game/ui/HintSetter.h"
#include "game/ui/HintTextController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

// Both pointers are null until a load fills them, and they point into the current scene, so a
// helper that loads another scene has to look them up again.
class HintLineTest : public EngineFixture {
protected:
    // The extra text is pasted onto the YAML list as it stands, so it must hold whole items
    // indented by two spaces. No frame has run when this returns, which lets a test act ahead of
    // the line's start.
    void Load(const std::string& extra = "") {
        LoadSceneText("objects:\n  - template: ui/HintLine\n" + extra);
        line = Get<HintTextController>("HintLine");
        label = Get<engine::Text>("HintLine/Line");
        ASSERT_TRUE(line && label);
    }
    HintTextController* line = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(HintLineTest, AHintShowsForItsTimeThenClears) {
    Load();
    // The label needs text of its own here, or an empty default would pass the next check without
    // start doing anything.
    label->text = "left over from the editor";
    Frames(1);
    EXPECT_EQ(label->text, "") << "start clears the line";

    line->SetHint("Press Jump twice", 2);
    // Stopping 0.1 s short of the 2 s shows the hint is still up near its end. The tolerance of
    // 0.02 is a little over one frame at 60 a second, and the next 0.2 s step well past zero.
    Seconds(1.9f);
    EXPECT_EQ(label->text, "Press Jump twice");
    EXPECT_NEAR(line->timeLeft(), 0.1f, 0.02f);
    Seconds(0.2f);
    EXPECT_EQ(label->text, "");

    // A new hint replaces the one on show and brings its own time.
    line->SetHint("first", 2);
    // The first hint still has 1 s left when the second arrives with 0.5 s. After 0.6 s the line
    // must be empty, which would fail if the old time were kept (1 s) or added on (1.5 s).
    Seconds(1);
    line->SetHint("second", 0.5f);
    EXPECT_EQ(label->text, "second");
    Seconds(0.6f);
    EXPECT_EQ(label->text, "");
}

TEST_F(HintLineTest, TextWrittenWithoutATimeVanishesOnTheNextFrame) {
    Load();
    Frames(1);
    // Writing to the label directly bypasses SetHint, so no time is running. The line has to clear
    // such text in a later frame too, not just in its start.
    label->text = "sneaked in";
    Frames(1);
    EXPECT_EQ(label->text, "");
}

TEST_F(HintLineTest, PausedTimeHoldsTheHint) {
    Load();
    Frames(1);
    line->SetHint("paused", 0.5f);
    // At scale 0 the 120 frames last about 2 s of real time, four times the hint's 0.5 s, so a
    // countdown on unscaled time would clear it. The scale must go back to 1 before the hint can
    // run out.
    engine::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(label->text, "paused");
    engine::Time::SetTimeScale(1);
    Seconds(0.6f);
    EXPECT_EQ(label->text, "");
}

TEST_F(HintLineTest, AHintSetBeforeTheLinesFirstFrameIsKept) {
    // Another behaviour may set a hint in its own start, ahead of the line's.
    Load();
    // Together with the first test this sets the rule for start: leftover text goes, a hint whose
    // time is already running stays. The long time keeps expiry out of the result.
    line->SetHint("0/30", 500);
    Frames(1);
    EXPECT_EQ(label->text, "0/30");
}

TEST_F(HintLineTest, NoLabelLogsOnceAndNothingBreaks) {
    LoadSceneText("objects:\n  - {name: Line, components: [HintTextController]}\n");
    auto* bare = Get<HintTextController>("Line");
    bare->SetHint("nowhere", 1);
    // Three frames would repeat a warning given per frame, and they use about 0.05 s of the 1 s
    // hint. The countdown runs even with no label to write to.
    Frames(3);
    EXPECT_GT(bare->timeLeft(), 0.f);
    int warnings = 0;
    for (auto& m : Messages(engine::LogLevel::Warning)) warnings += m.find("HintTextController") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Errors().empty());
}

// A hint area at the origin (the template: 3 x 3 standing on its origin) and a floating mover on a layer,
// starting to its left and crossing it at 6 units per second.
class HintAreaTest : public HintLineTest {
protected:
    // Without gravity the mover stays at height 1, inside the area's 0 to 3. The closing frame
    // lets the line's start clear its label before anything moves. With withLine false, line and
    // label are not set, so such a test must not read them.
    void LoadArea(const std::string& moverLayer, bool withLine = true) {
        std::string yaml = R"(
objects:
  - template: ui/HintArea
    set: {HintSetter.hintString: "Drop through with down", HintSetter.hintTime: 3}
  - name: Mover
    layer: )" + moverLayer +
                           R"(
    position: [-4, 1]
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [0.8, 1.8]}}]
)";
        if (withLine) yaml += "  - template: ui/HintLine\n";
        LoadSceneText(yaml);
        if (withLine) {
            line = Get<HintTextController>("HintLine");
            label = Get<engine::Text>("HintLine/Line");
        }
        Frames(1);
    }
    // The mover's right edge goes from -3.6 to the area's left edge at -1.5 in 2.1 / 6 = 0.35 s.
    // After 1.5 s its centre is at 5, well clear of the right edge at 1.5.
    void Cross() {
        Find("Mover")->GetComponent<engine::Body>()->SetVelocity({6, 0});
        Seconds(1.5f);  // through the area and out of it
    }
    // Just the position is reset; a caller sets the velocity again for the next pass.
    void BackToStart() {
        Find("Mover")->transform.SetPosition(engine::Vec2{-4, 1});
        Frames(1);
    }
};

TEST_F(HintAreaTest, OnlyTheHerosLayerShowsTheHint) {
    struct Case {
        const char* layer;
        bool shows;
    };
    for (Case c :
         {Case{"Player", true}, Case{"PlayerDownPlatform", false}, Case{"Enemy", false}, Case{"Default", false}}) {
        SCOPED_TRACE(c.layer);
        // Each case loads a new scene, so a hint shown for one layer cannot carry over to the
        // next.
        LoadArea(c.layer);
        Cross();
        EXPECT_EQ(label->text, c.shows ? "Drop through with down" : "");
        EXPECT_EQ(line->timeLeft() > 0, c.shows);
    }
}

TEST_F(HintAreaTest, TheHintOutlastsTheVisitByItsTimeAndEnteringAgainRestartsIt) {
    LoadArea("Player");
    Cross();  // entered about 1.1 s ago
    // Entry at 0.35 s of the 1.5 s leaves 3 - 1.15 = 1.85 s, in the middle of the range checked.
    float left = line->timeLeft();
    EXPECT_GT(left, 1.5f);
    EXPECT_LT(left, 2.5f);
    EXPECT_EQ(label->text, "Drop through with down") << "leaving does not clear it";

    BackToStart();
    Find("Mover")->GetComponent<engine::Body>()->SetVelocity({6, 0});
    Seconds(0.5f);  // in again after about a third of a second
    // Entering at 0.35 s of this half second leaves about 2.85 s. Had the first countdown simply
    // gone on, about 1.3 s would remain.
    EXPECT_GT(line->timeLeft(), 2.7f);

    Seconds(3.5f);
    EXPECT_EQ(label->text, "");
}

TEST_F(HintAreaTest, WithoutAHintLineNothingShowsAndNothingIsLogged) {
    // A missing line is accepted in silence, unlike a line without its label, which warns.
    LoadArea("Player", false);
    Cross();
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Messages(engine::LogLevel::Warning).empty());
}

TEST_F(HintAreaTest, TheHeroWalkingInShowsTheHint) {
    LoadSceneText(R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    name: Hero
    position: [-4, 0.91]
  - template: ui/HintArea
    position: [0, 0]
    set: {HintSetter.hintString: "Hold Zero to charge"}
  - template: ui/HintLine
)");
    label = Get<engine::Text>("HintLine/Line");
    Frames(5);
    // The hero starts outside the area, so an empty line here proves that the walk brings the
    // hint.
    ASSERT_EQ(label->text, "");
    engine::GetSystem<engine::InputSystem>()->InjectAction("Move", engine::Vec2{1, 0});
    Seconds(1);
    EXPECT_EQ(label->text, "Hold Zero to charge");
    // The scene sets no hintTime. The hero enters during the one second walked, so at most 1 s has
    // gone from the default.
    EXPECT_NEAR(Get<HintTextController>("HintLine")->timeLeft(), 5, 1) << "the default five seconds";
}

class ControlHintTest : public EngineFixture {};

TEST_F(ControlHintTest, EachTypePlaysItsPressWithItsSprite) {
    struct Case {
        const char* type;
        const char* state;
        const char* sprite;
    };
    // The type and the animator state are listed apart because they can differ: Hold plays
    // HoldDown.
    for (Case c : {Case{"Hit", "Hit", "touch/button_zero"}, Case{"DoubleHit", "DoubleHit", "touch/button_one"},
                   Case{"Hold", "HoldDown", "touch/button_interact"}}) {
        SCOPED_TRACE(c.type);
        LoadSceneText(std::string(R"(
objects:
  - template: ui/ControlHint
    set: {ControlHint.type: )") +
                      c.type + ", ControlHint.sprite: " + c.sprite + "}\n");
        // No frame has been run since the load, so the state and the sprite must already be in
        // place by then.
        auto* animator = Get<engine::AnimationController>("ControlHint/Button");
        auto* renderer = Get<engine::SpriteRenderer>("ControlHint/Button");
        ASSERT_TRUE(animator && renderer);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(c.state));
        ASSERT_TRUE(renderer->sprite);
        EXPECT_EQ(renderer->sprite->name, c.sprite);

        // It keeps pressing: the button sinks at some point of every loop and the sprite stays.
        float smallest = 1;
        // 150 frames are 2.5 s at 60 a second. Keeping the smallest scale catches the press
        // wherever it falls in the loop, and the sprite is read again afterwards in case playing
        // the animation replaced it.
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            smallest = std::min(smallest, Find("ControlHint/Button")->transform.localScale.x);
        }
        EXPECT_LT(smallest, 0.9f);
        EXPECT_EQ(renderer->sprite->name, c.sprite);
        EXPECT_TRUE(Errors().empty());
        EXPECT_TRUE(Messages(engine::LogLevel::Warning).empty());
    }
}

TEST_F(ControlHintTest, MissingPartsAreReportedAndSkipped) {
    LoadSceneText(R"(
objects:
  - name: Alone
    components: [{ControlHint: {sprite: touch/button_jump}}]
  - name: NoAnimator
    components: [{ControlHint: {sprite: touch/button_jump, type: Hold}}]
    children: [{name: Button, components: [SpriteRenderer]}]
)");
    Frames(2);
    EXPECT_TRUE(Logged("Alone has no child", engine::LogLevel::Warning));
    EXPECT_TRUE(Logged("NoAnimator/Button has no AnimationController", engine::LogLevel::Warning));
    // The missing animator must not stop the sprite from being set on the renderer that is there.
    auto* renderer = Get<engine::SpriteRenderer>("NoAnimator/Button");
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->name, "touch/button_jump");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace gctest
