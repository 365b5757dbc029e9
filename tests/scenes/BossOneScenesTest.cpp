// The first boss's three scenes as the build plays them: the cut-scene's dialog leads to the fight, the
// fight's defeat plays the closing timeline and moves on once, the transition moves on by itself; and in
// the arena a laser spares a hero of its own bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/Scenes.h"
#include "engine/physics/Collider.h"
#include "game/bosses/L1BossController.h"
#include "game/dialog/DialogSystem.h"
#include "game/enemies/EnemyHealth.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMagnetController.h"
#include "support/EngineFixture.h"

namespace {

using State = L1BossController::BossState;

class BossOneScenes : public gctest::EngineFixture {
protected:
    int Loads(const std::string& scene) const {
        return static_cast<int>(std::count(scenesLoaded().begin(), scenesLoaded().end(), scene));
    }
    std::string NextInBuild(const std::string& scene) const {
        const auto& build = engine::Scenes::Build();
        const int at = build.IndexOf(scene);
        EXPECT_GE(at, 0) << scene << " is not in the build";
        return at < 0 ? std::string() : build.scenes.at(static_cast<size_t>(at) + 1);
    }
    template <class F> bool Until(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool NothingLoud() const { return Messages(engine::LogLevel::Warning).empty() && Errors().empty(); }
};

TEST_F(BossOneScenes, TheCutSceneDialogLeadsToTheFight) {
    LoadScene("BossCut1");
    auto* box = Get<DialogSystem>("DialogBox/Panel");
    auto* hero = Get<Player::PlayerController>("Hero");
    ASSERT_TRUE(box && hero);
    ASSERT_TRUE(Until([&] { return box->isRunning(); }, 4)) << "the timeline starts the dialog";
    EXPECT_TRUE(hero->onDialog);
    const int before = Loads("Boss1");
    for (int i = 0; i < 60 && box->isRunning(); ++i) {
        box->OnConfirm();
        Frames(2);
    }
    EXPECT_FALSE(box->isRunning());
    EXPECT_EQ(Loads("Boss1"), before) << "the load waits for the fade";
    ASSERT_TRUE(Until([&] { return Loads("Boss1") > before; }, 10));
    EXPECT_EQ(rt().activeScene().name, "Boss1");
    EXPECT_TRUE(NothingLoud()) << (Errors().empty() ? "" : Errors().front());
}

TEST_F(BossOneScenes, DefeatPlaysTheClosingTimelineAndMovesOnOnce) {
    LoadScene("Boss1");
    auto* boss = Get<L1BossController>("Arena/Boss");
    auto* eye = Get<EnemyHealth>("Arena/Boss/Eye");
    ASSERT_TRUE(boss && eye);
    ASSERT_TRUE(Until([&] { return boss->state() == State::Idle; }, 5)) << "the intro ends";
    // Breaks the shield whenever it can be struck and answers every armed equation, as a flawless hero would.
    int periods = 0;
    while (!Logged("Boss Defeated!") && periods < 8) {
        ASSERT_TRUE(Until([&] { return boss->state() == State::Idle || boss->state() == State::Attack; }, 60));
        eye->TakeHit(2, boss->shieldHP, -10);
        ASSERT_EQ(boss->state(), State::Weak);
        ++periods;
        while (boss->state() == State::Weak && !Logged("Boss Defeated!")) {
            if (!Until([&] { return eye->isAlive && eye->isShieldOff(); }, 3)) break;
            eye->TakeHit(eye->Result() ? 1 : 0, 5, -10);
        }
    }
    ASSERT_TRUE(Logged("Boss Defeated!"));
    EXPECT_EQ(periods, 4);
    EXPECT_TRUE(Find("Finish")->activeSelf()) << "the closing timeline plays";
    const std::string next = NextInBuild("Boss1");
    const int before = Loads(next);
    Seconds(16);
    EXPECT_EQ(Loads(next), before + 1);
    EXPECT_EQ(rt().activeScene().name, next);
}

TEST_F(BossOneScenes, ALaserSparesAHeroOfItsOwnBit) {
    LoadScene("Boss1");
    auto* magnet = Get<Player::PlayerMagnetController>("Hero/Magnet");
    ASSERT_NE(magnet, nullptr);
    struct Case {
        const char* laser;
        int polarity;
        bool hurts;
    };
    for (const Case& c : {Case{"LaserOne", 1, false}, Case{"LaserOne", 0, true}, Case{"LaserOne", 2, true},
                          Case{"LaserZero", 0, false}, Case{"LaserZero", 1, true}}) {
        magnet->SetMagnetic(c.polarity);
        engine::SceneObject* laser = Find(std::string("Arena/Boss/") + c.laser);
        laser->SetActive(true);
        FixedSteps(1);
        EXPECT_EQ(laser->GetComponent<engine::Collider>()->enabled(), c.hurts)
            << c.laser << " on polarity " << c.polarity;
        laser->SetActive(false);
    }
}

TEST_F(BossOneScenes, AHeroBurntDownRespawnsOnTheFloorWithoutComplaint) {
    LoadScene("Boss1");
    engine::SceneObject* hero = Find("Hero");
    auto* health = Get<Player::PlayerHealth>("Hero");
    ASSERT_TRUE(hero && health);
    // Under a Zero laser with no polarity of its own, the hero burns down between fields 1 and 2, then the
    // game master brings it back at the start, inside field 0.
    auto* boss = Get<L1BossController>("Arena/Boss");
    ASSERT_TRUE(Until([&] { return boss->state() == State::Idle; }, 5));
    boss->GenerateTargetFields();
    for (int field = 0; field < 4; ++field) boss->SetMagneticField(field);  // it dies and comes back in lit zones
    Find("Arena/Boss/LaserZero")->SetActive(true);
    // Each hit knocks it back out of the beam; it is put back under it until it falls.
    ASSERT_TRUE(Until(
        [&] {
            if (health->Health() > 0) hero->transform.SetPosition(engine::Vec3{0, -6.09f, 0});
            return !hero->activeSelf();
        },
        15))
        << "the hero dies, health " << health->Health();
    Find("Arena/Boss/LaserZero")->SetActive(false);
    ASSERT_TRUE(Until([&] { return hero->activeSelf(); }, 15)) << "and comes back";
    Seconds(1);
    EXPECT_EQ(health->Health(), health->maxHealth);
    EXPECT_TRUE(NothingLoud()) << (Messages(engine::LogLevel::Warning).empty()
                                       ? ""
                                       : Messages(engine::LogLevel::Warning).front());
}

TEST_F(BossOneScenes, TheTransitionMovesOnByItself) {
    LoadScene("Transition1");
    const std::string next = NextInBuild("Transition1");
    const int before = Loads(next);
    Seconds(12);
    EXPECT_EQ(Loads(next), before + 1);
    EXPECT_TRUE(NothingLoud());
}

}  // namespace
