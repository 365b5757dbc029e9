// The hero's health bar as the levels carry it (ui/HealthBar): where it rests on screens of several shapes,
// its fill following the hero's health through hits, heals and death, and the frame sliding in and out.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/HealthTextController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

// The hero on a floor, an inactive hurt area around it (switched on to land a blow) and the bar.
std::string Level(int maxHealth, int damage = 3) {
    return R"(
objects:
  - name: Floor
    position: [0, -0.5]
    layer: Ground
    components: [{BoxCollider: {size: [40, 1]}}]
  - template: player/Hero
    name: Hero
    position: [0, 0.91]
    set: {PlayerHealth.maxHealth: )" +
           std::to_string(maxHealth) + R"(, PlayerController.hitStopwatch: {cooldown: 0.1, duration: 0.2}}
  - name: Blow
    active: false
    tag: Enemy
    layer: IsTrigger
    position: [0, 1]
    components: [{BoxCollider: {isTrigger: true, size: [12, 3]}}, {EnemyAttack: {AttackDamage: )" +
           std::to_string(damage) + R"(}}]
  - template: ui/HealthBar
)";
}

constexpr const char* kFrame = "HealthBar/Corner/Frame";

class HealthBarTest : public EngineFixture {
protected:
    void Load(const std::string& yaml) {
        LoadSceneText(yaml);
        bar = Get<HealthTextController>("HealthBar");
        fill = Get<engine::Image>("HealthBar/Corner/Frame/Fill");
        frame = Get<engine::UIRect>(kFrame);
        ASSERT_TRUE(bar && fill && frame);
    }
    float X() const { return frame->anchoredPosition.x; }
    /// One blow from the hurt area, then time for the hero's invincibility to pass.
    void Blow() {
        Find("Blow")->SetActive(true);
        Frames(2);
        Find("Blow")->SetActive(false);
        Seconds(0.3f);
    }
    HealthTextController* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::UIRect* frame = nullptr;
};

struct ScreenCase {
    int width, height;
    float targetX;
    const char* logged;  // the reference width as logged
};

class HealthBarScreenTest : public HealthBarTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    HealthBarScreenTest() {
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
    }
};

TEST_P(HealthBarScreenTest, RestsHalfTheExtraWidthInAndHidesOffTheScreenLeftOfThat) {
    const ScreenCase& c = GetParam();
    Load(Level(16));
    EXPECT_FLOAT_EQ(bar->targetX, c.targetX);
    EXPECT_FLOAT_EQ(bar->hiddenX, c.targetX - bar->slideDistance);
    EXPECT_FLOAT_EQ(X(), bar->hiddenX) << "starts hidden";
    if (c.targetX == 0) {
        engine::ScreenRect r = frame->ScreenBox();
        EXPECT_LE(r.x + r.w, 0.f) << "hidden means wholly off the screen";
    }
    EXPECT_TRUE(Logged(std::string("reference Width:") + c.logged, engine::LogLevel::Info));
    EXPECT_TRUE(Logged("Screen Width:" + std::to_string(c.width)));
    EXPECT_TRUE(Logged("Screen Height:" + std::to_string(c.height)));
    EXPECT_TRUE(Logged(std::string("Extra Width:") + (c.targetX > 0 ? std::to_string(int(c.targetX * 2)) : "0")));
    Seconds(bar->slideDistance / HealthTextController::kSlideSpeed + 0.1f);
    EXPECT_FLOAT_EQ(X(), c.targetX) << "isOnScreen slides it in";
}

INSTANTIATE_TEST_SUITE_P(Screens, HealthBarScreenTest,
                         ::testing::Values(ScreenCase{1920, 1080, 0, "800"},     // 16:9
                                           ScreenCase{2400, 1080, 100, "1000"},  // a tall phone
                                           ScreenCase{1024, 768, 0, "600"},      // narrower than the layout
                                           ScreenCase{2880, 1080, 200, "1200"}));

TEST_F(HealthBarTest, FillIsHealthOverTheMaximumAndFollowsHitsHealsAndDeath) {
    Load(Level(10, 4));
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.f);
    Blow();  // the first hit shows at once
    EXPECT_FLOAT_EQ(fill->fillAmount, 6.f / 10.f);
    Get<Player::PlayerHealth>("Hero")->Heal(1);
    Frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 7.f / 10.f);
    Blow();
    Blow();  // 7 - 4 - 4: dead, and the hero's object goes away
    EXPECT_EQ(Get<Player::PlayerHealth>("Hero")->Health(), 0);
    EXPECT_FALSE(Find("Hero")->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.f);
}

TEST_F(HealthBarTest, LowHealthPulsesTheFillAndFullHealthDoesNot) {
    Load(Level(10));
    engine::Color base = fill->color;
    auto pulses = [&] {
        bool changed = false;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            changed |= !(fill->color == base);
        }
        return changed;
    };
    EXPECT_FALSE(pulses()) << "10 of 10";
    Blow();
    Blow();  // 4 of 10: above three tenths
    EXPECT_FALSE(pulses());
    Blow();  // 1 of 10
    EXPECT_TRUE(pulses());
}

TEST_F(HealthBarTest, SlidesAtAHundredUnitsASecondAndReversesFromWhereItIs) {
    Load(Level(16));
    const float d = bar->slideDistance;
    EXPECT_FLOAT_EQ(X(), -d);
    Frames(18);  // 0.3 s
    EXPECT_NEAR(X(), -d + 30, 0.01f);

    bar->isOnScreen = false;  // a dialog starts while it slides in
    Frames(12);               // 0.2 s back
    EXPECT_NEAR(X(), -d + 10, 0.01f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), -d) << "stops at the hidden position";

    bar->isOnScreen = true;
    int frames = static_cast<int>(d * 60 / 100);  // one frame short of the whole way
    Frames(frames);
    EXPECT_NEAR(X(), -d + 100 * frames / 60.f, 0.01f);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 0) << "never past the shown position";
    Frames(30);
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(HealthBarTest, KeepsItsHeightAndHoldsStillWhilePaused) {
    Load(Level(16));
    float y = frame->anchoredPosition.y;
    Frames(6);
    float x = X();
    engine::Time::SetTimeScale(0);
    Frames(60);
    EXPECT_FLOAT_EQ(X(), x);
    engine::Time::SetTimeScale(1);
    Seconds(2);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(frame->anchoredPosition.y, y);
}

TEST_F(HealthBarTest, WithoutAHeroItLogsTheErrorStaysEmptyAndSettlesAtZero) {
    for (bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen);
        Load(std::string("objects:\n  - template: ui/HealthBar\n    set: {HealthTextController.isOnScreen: ") +
             (onScreen ? "true" : "false") + "}\n");
        EXPECT_TRUE(Logged("No PlayerHealth found in scene", engine::LogLevel::Error));
        EXPECT_FALSE(Logged("reference Width:"));
        EXPECT_EQ(bar->targetX, 0);
        EXPECT_EQ(bar->hiddenX, 0);
        Seconds(2);
        EXPECT_FLOAT_EQ(fill->fillAmount, 0.f);
        EXPECT_FLOAT_EQ(X(), 0);
    }
}

}  // namespace
}  // namespace gctest
