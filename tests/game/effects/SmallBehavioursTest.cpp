// The small scene behaviours: the blinker's timing and its promise never to leave a sprite hidden, the
// rotater, the two self-destroyers, the area event sender with and without onlyOnce, the template
// generator, and layer masks as data files write them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/effects/DestoryOnTouch.h"
#include "game/effects/DestroyOnFinish.h"
#include "game/effects/SpecialAreaEventSender.h"
#include "game/effects/SpriteBlinker.h"
#include "game/effects/TemplateGenerator.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace gctest {
namespace {

class SmallBehavioursTest : public EngineFixture {};

TEST_F(SmallBehavioursTest, BlinkerTogglesEverySecondFrameAtSixtyAndShowsWhenDisabled) {
    LoadSceneText(R"(
objects:
  - name: Lamp
    components: [{SpriteRenderer: {sprite: patrol/walk_0}}, TextRenderer, {SpriteBlinker: {blinkSpeed: 0.02}}]
)");
    auto* sprite = Get<engine::SpriteRenderer>("Lamp");
    auto* text = Get<engine::TextRenderer>("Lamp");
    std::string seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        seen += sprite->enabled() ? '1' : '0';
        // Sprite and text on one object must switch together, in the same frame.
        EXPECT_EQ(text->enabled(), sprite->enabled());
    }
    // Start stamps the first frame; 1/60 s later is not more than 0.02, two frames later is.
    EXPECT_EQ(seen, "11001100");
    // The pattern ends in a hidden phase. The check that disabling shows the sprite again would
    // prove nothing if it were visible already.
    ASSERT_FALSE(sprite->enabled());
    Get<SpriteBlinker>("Lamp")->SetEnabled(false);
    EXPECT_TRUE(sprite->enabled());
    EXPECT_TRUE(text->enabled());
}

TEST_F(SmallBehavioursTest, RotaterTurnsFortyFiveDegreesASecondAboutZ) {
    LoadSceneText("objects: [{name: Fan, rotation: 10, components: [Rotater]}]");
    // Eight frames of 0.125 s add up to exactly one second in floating point, so 10 degrees plus
    // 45 gives 55 without drift.
    rt().clock().fixedDeltaTime = 0.125f;
    Frames(8);
    EXPECT_FLOAT_EQ(Find("Fan")->transform.localRotation, 55.f);
}

TEST_F(SmallBehavioursTest, DestroyOnFinishRemovesItsObjectOnceItsTimeRunsOut) {
    LoadSceneText("objects: [{name: Holder}]");
    rt().clock().fixedDeltaTime = 0.125f;  // whole frames sum exactly to a second
    Find("Holder")->AddComponent<DestroyOnFinish>()->destoryTime = 1;
    // Seven frames make 0.875 s, just short of the limit; the eighth reaches 1 s. The object is
    // looked up again each time, since a kept pointer would not outlive it.
    Frames(7);
    EXPECT_NE(Find("Holder"), nullptr);
    Frames(1);
    EXPECT_EQ(Find("Holder"), nullptr);
}

TEST_F(SmallBehavioursTest, DestoryOnTouchLogsEveryContactAndDiesOnlyForItsLayers) {
    LoadSceneText(R"(
objects:
  - name: Crate
    position: [0, 3]
    components: [Body, {BoxCollider: {size: [1, 1]}}, {DestoryOnTouch: {destroyOnLayer: [Ground]}}]
  - name: Shelf
    layer: Wall
    position: [0, 1]
    components: [{BoxCollider: {size: [4, 1]}}]
  - name: Floor
    layer: Ground
    position: [5, -3]
    components: [{BoxCollider: {size: [4, 1]}}]
)");
    // The crate falls from y = 3 onto the shelf, whose top is at 1.5. The contact is logged, but
    // Wall is not in the mask.
    Seconds(1.f);
    EXPECT_TRUE(Logged("Collision with Shelf", engine::LogLevel::Info));
    ASSERT_NE(Find("Crate"), nullptr);  // a wall does not destroy it
    // Pushed off the shelf onto the floor.
    Find("Crate")->transform.SetPosition(engine::Vec2{5, 0});
    // At x = 5 the crate is clear of the shelf, which ends at x = 2, and falls to the floor with
    // its top at -2.5.
    Seconds(1.f);
    EXPECT_TRUE(Logged("Collision with Floor", engine::LogLevel::Info));
    EXPECT_EQ(Find("Crate"), nullptr);
}

class AreaSenderTest : public EngineFixture {
protected:
    // Both probes belong to the scene and are filled in by Place, which must run before they are
    // read.
    Probe* enters = nullptr;
    Probe* exits = nullptr;
    // Loads an area that counts only the Player layer, with one probe for entering and one for
    // leaving. Walker is on that layer and Stranger is not. Both start outside the area, and
    // without gravity they stay where they are put.
    void Place(bool onlyOnce) {
        LoadSceneText(std::string(R"(
objects:
  - name: Area
    components:
      - {BoxCollider: {size: [2, 2], isTrigger: true}}
      - SpecialAreaEventSender:
          layerMask: [Player]
          onlyOnce: )") +
                      (onlyOnce ? "true" : "false") + R"(
          areaEnter: [{target: {ref: Enter}, component: Probe, method: Ping}]
          areaExit: [{target: {ref: Exit}, component: Probe, method: Ping}]
  - {name: Enter, components: [Probe]}
  - {name: Exit, components: [Probe]}
  - name: Walker
    layer: Player
    position: [10, 0]
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [0.5, 0.5]}}]
  - name: Stranger
    layer: Enemy
    position: [10, 5]
    components: [{Body: {gravityScale: 0}}, {BoxCollider: {size: [0.5, 0.5]}}]
)");
        enters = Get<Probe>("Enter");
        exits = Get<Probe>("Exit");
    }
    // Moves the object into the area and out again. Two frames at each place let the physics
    // report the contact and its end. It finishes outside, so the same object can be sent through
    // again.
    void PassThrough(const char* who) {
        Find(who)->transform.SetPosition(engine::Vec2{0, 0});
        Frames(2);
        Find(who)->transform.SetPosition(engine::Vec2{10, 10});
        Frames(2);
    }
};

TEST_F(AreaSenderTest, OnlyOnceFiresTheFirstEnterAndNothingMore) {
    Place(true);
    PassThrough("Stranger");  // not on a counted layer: nothing, and it does not use up the one event
    EXPECT_EQ(enters->pings + exits->pings, 0);
    PassThrough("Walker");
    PassThrough("Walker");
    EXPECT_EQ(enters->pings, 1);
    // The exit stays silent even for the one pass whose enter was sent.
    EXPECT_EQ(exits->pings, 0);
}

TEST_F(AreaSenderTest, WithoutOnlyOnceEveryEnterAndLeaveFires) {
    Place(false);
    PassThrough("Walker");
    // A pass on an uncounted layer between two counted ones must add nothing, so both totals stay
    // at 2.
    PassThrough("Stranger");
    PassThrough("Walker");
    EXPECT_EQ(enters->pings, 2);
    EXPECT_EQ(exits->pings, 2);
}

TEST_F(SmallBehavioursTest, TemplateGeneratorSpawnsAtItsPositionUnrotated) {
    LoadSceneText(R"(
objects:
  - name: Maker
    position: [4, 2]
    rotation: 30
    components: [{TemplateGenerator: {targetTemplate: enemies/HurtArea}}]
)");
    Get<TemplateGenerator>("Maker")->Generate();
    // Found by the name of the template, not that of its maker.
    engine::SceneObject* made = Find("HurtArea");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform.position().xy(), (engine::Vec2{4, 2}));
    // The maker is turned by 30 degrees, so 0 shows that only its position was passed on.
    EXPECT_EQ(made->transform.rotation(), 0.f);
}

TEST_F(SmallBehavioursTest, LayerMasksReadNamesAndRefuseUnknownOnes) {
    LoadSceneText("objects: [{name: A, components: [{DestoryOnTouch: {destroyOnLayer: [Ground, Wall]}}]}]");
    const engine::LayerMask mask = Get<DestoryOnTouch>("A")->destroyOnLayer;
    // Compared with a mask built from the same names, so the test does not depend on which bits
    // the layers use.
    EXPECT_EQ(mask.value, engine::LayerMask::GetMask({"Ground", "Wall"}).value);
    // An unknown layer name has to stop the load with a data error, not be dropped from the mask.
    EXPECT_THROW(LoadSceneText("objects: [{name: A, components: [{DestoryOnTouch: {destroyOnLayer: [Lava]}}]}]"),
                 engine::DataError);
}

}  // namespace
}  // namespace gctest
