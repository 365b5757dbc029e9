// The hero's polarity and what acts on it: the jump factor of zones by polarity, a change inside a zone,
// overlapping zones, fields flipping under the hero, dropping through a platform inside a zone, setters,
// the indicator's flicker, and the logged mistakes of data (missing partners, empty lists).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/magnet/MagnetFieldController.h"
#include "game/magnet/MagnetSetterController.h"
#include "game/magnet/MagnetZoneController.h"
#include "game/player/HeroFixture.h"
#include "game/player/PlayerMagnetController.h"

using Player::PlayerMagnetController;

namespace {

/// A zone column of the given polarity whose left edge is at x `left`, `width` wide, on the floor.
std::string Zone(const std::string& name, float left, float width, bool positive, bool active = true) {
    return "  - name: " + name + "\n    position: [" + std::to_string(left + width / 2) +
           ", 0]\n    layer: IsTrigger\n" + (active ? "" : "    active: false\n") +
           "    components:\n      - BoxCollider: {isTrigger: true, size: [" + std::to_string(width) +
           ", 20], offset: [0, 10]}\n      - MagnetZoneController: {isPositive: " + (positive ? "true" : "false") +
           "}\n";
}

class Magnetism : public herotest::HeroFixture {
protected:
    /// The test ground with `extra` objects, and the hero's magnet child added the way the template has it.
    void LoadMagnetHero(const std::string& extra = "", engine::Vec2 at = {0, herotest::kStandY}) {
        LoadHero(extra, at, 0);  // the magnet must be there before the first contacts
        engine::SceneObject* child = rt().CreateObject("Magnet", hero);
        indicator = child->AddComponent<engine::SpriteRenderer>();
        magnet = child->AddComponent<PlayerMagnetController>();
        Frames(3);
    }
    /// Sets the polarity, lets the movement take the factor, and measures a held jump from the floor.
    float RiseWith(int polarity) {
        magnet->SetMagnetic(polarity);
        Frames(1);
        return HeldJump().first;
    }

    PlayerMagnetController* magnet = nullptr;
    engine::SpriteRenderer* indicator = nullptr;
};

TEST_F(Magnetism, ZonePolarityScalesTheHeldJump) {
    // A positive zone around the hero. Stepped at 60 Hz: the continuous arcs are 6.875, 3.4375 and 1.71875
    // units; each loses half a step of gravity over its rise (0.15625 units).
    LoadMagnetHero(Zone("Zone", -3, 6, true));
    EXPECT_EQ(magnet->fieldMagnitude(), 1);
    struct Case {
        int polarity;
        float factor;
        float rise;
        float gravity;
    };
    for (const Case& c :
         {Case{1, 2.f, 6.71875f, 25.568182f}, Case{0, 0.5f, 1.5625f, 102.27273f}, Case{2, 1.f, 3.28125f, 51.136364f}}) {
        SCOPED_TRACE(c.polarity);
        float rise = RiseWith(c.polarity);
        EXPECT_FLOAT_EQ(magnet->jumpFactor(), c.factor);
        EXPECT_NEAR(pc->gravity(), c.gravity, 1e-3f);
        EXPECT_NEAR(pc->jumpVelocity(), 18.75f, 1e-3f);
        EXPECT_NEAR(rise, c.rise, 0.03f);
        ASSERT_TRUE(FramesUntilGrounded());
    }
}

TEST_F(Magnetism, AHeroSwitchedOffInsideAZoneLeavesItQuietlyAndComesBackToIt) {
    LoadMagnetHero(Zone("Zone", -3, 6, true));
    ASSERT_EQ(magnet->fieldMagnitude(), 1);
    hero->SetActive(false);  // as a dead hero waits for its respawn
    Frames(2);
    EXPECT_TRUE(Messages(engine::LogLevel::Warning).empty()) << Messages(engine::LogLevel::Warning).front();
    EXPECT_NE(magnet->fieldMagnitude(), 1) << "it left the zone";
    hero->SetActive(true);
    Frames(3);
    EXPECT_EQ(magnet->fieldMagnitude(), 1);
}

TEST_F(Magnetism, APolarityChangeInsideAZoneTakesEffectAtTheNextStep) {
    LoadMagnetHero(Zone("Zone", -3, 6, false));
    magnet->SetMagnetic(0);
    EXPECT_TRUE(pc->shouldRefresh);
    EXPECT_NEAR(pc->gravity(), 51.136364f, 1e-3f);  // not before the step
    FixedSteps(1);
    EXPECT_NEAR(pc->gravity(), 25.568182f, 1e-3f);
    magnet->SetMagnetic(1);
    FixedSteps(1);
    EXPECT_NEAR(pc->gravity(), 102.27273f, 1e-3f);
}

TEST_F(Magnetism, LeavingOneOfTwoOverlappingZonesKeepsTheOther) {
    // A wide positive zone from x 2 to 14 and, inside it, a negative one from x 5 to 7. The wall is at
    // x 8, so the hero stops at its face.
    LoadMagnetHero(Zone("Wide", 2, 12, true) + Zone("Narrow", 5, 2, false));
    magnet->SetMagnetic(1);
    std::vector<float> factors;
    auto walkTo = [&](float x) {
        Move({x > X() ? 1.f : -1.f, 0});
        for (int i = 0; i < 120 && std::abs(X() - x) > 0.2f; ++i) Frames(1);
        Move({0, 0});
        Frames(2);
        factors.push_back(magnet->jumpFactor());
    };
    walkTo(3.5f);  // the wide zone
    walkTo(6.f);   // both: the newest decides
    walkTo(3.5f);  // back in the wide zone only
    walkTo(0.f);   // outside
    EXPECT_EQ(factors, (std::vector<float>{2.f, 0.5f, 2.f, 1.f}));
    EXPECT_EQ(magnet->zoneCount(), 0);
}

TEST_F(Magnetism, AFieldFlippedUnderTheHeroSwapsItsZoneAndOffUndoesIt) {
    LoadMagnetHero(R"(  - name: Field
    components: [{MagnetFieldController: {}}]
    children:
)" + [] {
        std::string zones = Zone("Negative", -3, 6, false, false) + Zone("Positive", -3, 6, true, false);
        std::string indented;
        for (size_t i = 0; i < zones.size(); ++i) {
            if (i == 0 || zones[i - 1] == '\n') indented += "    ";
            indented += zones[i];
        }
        return indented;
    }());
    auto* field = Get<MagnetFieldController>("Field");
    ASSERT_NE(field, nullptr);
    magnet->SetMagnetic(1);
    Frames(2);
    EXPECT_EQ(field->Current(), 2);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 1.f);

    field->SetMagnet(1);
    Frames(2);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 2.f);
    field->SetMagnet(1);  // already on: the zone must not forget and re-find the hero
    EXPECT_EQ(magnet->zoneCount(), 1);
    field->SetMagnet(0);
    EXPECT_FALSE(Find("Field/Positive")->activeSelf());
    EXPECT_TRUE(Find("Field/Negative")->activeSelf());
    Frames(2);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 0.5f);
    EXPECT_EQ(magnet->zoneCount(), 1);

    field->SetMagnet(2);  // off with the hero inside: the effect goes with it
    EXPECT_EQ(field->Current(), 2);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 1.f);
    Frames(1);
    EXPECT_NEAR(pc->gravity(), 51.136364f, 1e-3f);
    EXPECT_EQ(magnet->zoneCount(), 0);

    field->SetMagnet(7);
    EXPECT_TRUE(Logged("polarity 7 is not 0, 1 or 2", engine::LogLevel::Warning));
    EXPECT_EQ(field->Current(), 2);
}

TEST_F(Magnetism, DroppingThroughAPlatformInsideAZoneKeepsAndThenEndsItsEffect) {
    // The one-way platform spans x -8..-4 with its top at y 3; the zone covers x -8..-5.
    LoadMagnetHero(Zone("Zone", -8, 3, true), {-6, 4});
    ASSERT_TRUE(FramesUntilGrounded());
    magnet->SetMagnetic(1);
    Frames(1);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 2.f);
    Move({0, -1});  // drop through: the hero's layer is "PlayerDownPlatform" now
    Frames(30);
    EXPECT_LT(Y(), 2.f);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 2.f);
    Move({1, -1});  // walk out of the zone with down still held
    Frames(40);
    EXPECT_GT(X(), -4.5f);
    EXPECT_FLOAT_EQ(magnet->jumpFactor(), 1.f);
    EXPECT_EQ(magnet->zoneCount(), 0);
}

TEST_F(Magnetism, ASetterGivesItsPolarityAndOnlyTheHeroTriggersIt) {
    LoadMagnetHero(R"(  - name: Setter
    position: [3, 0.5]
    layer: IsTrigger
    components:
      - BoxCollider: {isTrigger: true, size: [1, 1]}
      - AudioSource: {loop: true}
      - MagnetSetterController: {setTarget: 0}
  - name: Crate
    position: [3, 4]
    layer: Enemy
    components:
      - Body: {bodyType: Dynamic, mass: 1, freezeRotation: true}
      - BoxCollider: {size: [0.5, 0.5]}
)");
    auto* setter = Get<MagnetSetterController>("Setter");
    auto* hum = Get<engine::AudioSource>("Setter");
    EXPECT_FLOAT_EQ(hum->volume, 0.f);
    Frames(60);  // the crate falls through the pad and rests in it
    EXPECT_LT(Find("Crate")->transform.position().y, 0.5f);
    EXPECT_FALSE(setter->isOn());
    EXPECT_EQ(magnet->magnetic, 2);
    engine::Destroy(*Find("Crate"));
    Frames(1);

    Move({1, 0});
    for (int i = 0; i < 60 && !setter->isOn(); ++i) Frames(1);
    EXPECT_TRUE(setter->isOn());
    EXPECT_EQ(magnet->magnetic, 0);
    EXPECT_FLOAT_EQ(hum->volume, 1.f);
    Frames(30);  // walked on past the pad
    EXPECT_FALSE(setter->isOn());
    EXPECT_FLOAT_EQ(hum->volume, 0.f);
    EXPECT_EQ(magnet->magnetic, 0);  // kept
}

TEST_F(Magnetism, TheIndicatorFlickersOnlyWhileTheHeroHasAPolarity) {
    LoadMagnetHero();
    Frames(10);
    EXPECT_TRUE(indicator->enabled());  // no polarity: no flicker

    magnet->SetMagnetic(1);
    std::vector<int> toggleFrames;
    bool last = indicator->enabled();
    for (int f = 0; f < 12; ++f) {
        Frames(1);
        if (indicator->enabled() != last) toggleFrames.push_back(f), last = indicator->enabled();
    }
    // One toggle on the first frame more than 1/30 s after the previous: every second frame, or every
    // third where the float clock lands just short.
    ASSERT_GE(toggleFrames.size(), 4u);
    for (size_t i = 1; i < toggleFrames.size(); ++i) {
        EXPECT_GE(toggleFrames[i] - toggleFrames[i - 1], 2);
        EXPECT_LE(toggleFrames[i] - toggleFrames[i - 1], 3);
    }

    magnet->SetMagnetic(2);
    bool frozen = indicator->enabled();
    Frames(10);
    EXPECT_EQ(indicator->enabled(), frozen);
    magnet->SetMagnetic(9);
    EXPECT_EQ(magnet->magnetic, 2);
    EXPECT_TRUE(Logged("polarity 9 is not 0, 1 or 2", engine::LogLevel::Warning));
}

TEST_F(Magnetism, MissingPartnersAndEmptyDataAreLoggedNotFatal) {
    LoadSceneText(R"(
scene: Loose
objects:
  - name: Magnet
    components: [{SpriteRenderer: {}}, {PlayerMagnetController: {}}]
  - name: Zone
    components:
      - BoxCollider: {isTrigger: true, size: [2, 1]}
      - SpriteRenderer: {}
      - ParticleSystem: {startSpeed: 0}
      - MagnetZoneController:
          spriteRenderer: {ref: Zone}
          sprites: []
          boxCollider: {ref: Zone}
          magnetParticleSystem: {ref: Zone}
          zoneSprite: {ref: Zone/Column}
    children:
      - {name: Column, components: [{SpriteRenderer: {}}]}
  - name: Field
    components: [{MagnetFieldController: {}}]
    children: [{name: OnlyOne}]
)");
    Get<PlayerMagnetController>("Magnet")->SetMagnetic(1);
    Frames(2);
    EXPECT_TRUE(Logged("finds no PlayerController", engine::LogLevel::Error));
    EXPECT_TRUE(Logged("has no sprites to show", engine::LogLevel::Warning));

    auto* zone = Get<MagnetZoneController>("Zone");
    zone->height = 6;
    zone->UpdateHeight();
    EXPECT_TRUE(Logged("particles without a start speed", engine::LogLevel::Warning));
    auto* box = Get<engine::BoxCollider>("Zone");
    EXPECT_EQ(box->size, (engine::Vec2{2, 6}));
    EXPECT_EQ(box->offset, (engine::Vec2{0, 3}));
    EXPECT_EQ(Get<engine::SpriteRenderer>("Zone/Column")->size, (engine::Vec2{2, 6}));
    EXPECT_FLOAT_EQ(Find("Zone/Column")->transform.localPosition.y, 3.f);

    auto* field = Get<MagnetFieldController>("Field");
    EXPECT_TRUE(Logged("expects two", engine::LogLevel::Warning));
    field->SetMagnet(1);
    EXPECT_TRUE(Logged("has no field 1", engine::LogLevel::Error));
    EXPECT_TRUE(Find("Field/OnlyOne")->activeSelf() == false);
}

TEST_F(Magnetism, UpdateHeightGivesParticlesTheTimeToCrossTheColumn) {
    LoadSceneText(R"(
scene: Column
objects:
  - name: Zone
    components:
      - BoxCollider: {isTrigger: true, size: [3, 1]}
      - ParticleSystem: {startSpeed: 4}
      - MagnetZoneController: {boxCollider: {ref: Zone}, magnetParticleSystem: {ref: Zone}}
)");
    Get<MagnetZoneController>("Zone")->UpdateHeight();
    EXPECT_EQ(Get<engine::BoxCollider>("Zone")->size, (engine::Vec2{3, 20}));
    EXPECT_EQ(Get<engine::BoxCollider>("Zone")->offset, (engine::Vec2{0, 10}));
    EXPECT_FLOAT_EQ(Get<engine::ParticleSystem>("Zone")->startLifetime, 5.1f);
}

}  // namespace
