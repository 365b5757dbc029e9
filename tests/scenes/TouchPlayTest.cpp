// Played by touch alone: fingers on the on-screen stick and buttons move, jump and attack the hero exactly as
// keys would, in the Playground and against the head boss to its end.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/UIRect.h"
#include "game/bosses/MHBossController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/player/PlayerController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TouchPlay : public gctest::EngineFixture {
protected:
    TouchPlay() { options.touch = true; }
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene(SceneName());
        if (!Find("TouchControls")) Spawn(Assets::Load<Template>("ui/TouchControls"), {0, 0, 0});
        Frames(10);
    }
    virtual const char* SceneName() const { return "Playground"; }
    Vec2 CenterOf(const char* path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        ScreenRect r = o->GetComponent<UIRect>()->ScreenBox();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    /// Plays `lines` as an input script of touch lines; frame numbers count from the next frame.
    void PlayTouches(const std::vector<std::string>& lines, int frames) {
        std::string text;
        int base = Time::frameCount();
        for (auto& l : lines) {
            auto space = l.find(' ');
            text += std::to_string(base + std::stoi(l.substr(0, space))) + l.substr(space) + "\n";
        }
        rt().GetSystem<InputSystem>()->SetScript(InputScript::Parse(text, "touches"));
        Frames(frames);
    }
    static std::string At(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    Player::PlayerController* hero() { return Get<Player::PlayerController>("Hero"); }
};

TEST_F(TouchPlay, StickJumpAndAttackButtonsDriveTheHero) {
    ASSERT_NE(hero(), nullptr);
    float x0 = hero()->transform().position().x;
    float y0 = hero()->transform().position().y;
    Vec2 stick = CenterOf("TouchControls/Layer/Controls/Stick");
    Vec2 jump = CenterOf("TouchControls/Layer/Controls/Jump");
    // The stick steers right for half a second; a second finger jumps while the first still steers.
    PlayTouches(
        {"1 touch 1 down " + At(stick), "2 touch 1 move " + At(stick + Vec2{80, 0}), "20 touch 2 down " + At(jump)},
        33);
    EXPECT_GT(hero()->transform().position().x, x0 + 3);
    EXPECT_EQ(hero()->FacingDirection(), 1);
    EXPECT_GT(hero()->transform().position().y, y0 + 2);
    PlayTouches({"1 touch 2 up " + At(jump), "1 touch 1 up " + At(stick + Vec2{80, 0})}, 60);

    Vec2 one = CenterOf("TouchControls/Layer/Controls/One");
    PlayTouches({"1 touch 3 down " + At(one), "3 touch 3 up " + At(one)}, 4);
    EXPECT_EQ(hero()->State(), Player::PlayerState::Attack);
    EXPECT_EQ(hero()->Attack(), Player::AttackType::SingleSlash);
    EXPECT_TRUE(Find("Hero/Blade/ComboSingle_One")->activeSelf());
}

// The Head beaten by touch alone, reading each equation off the head as a player would.
class TouchBoss : public TouchPlay {
protected:
    const char* SceneName() const override { return "Boss2"; }
    MHBossController* boss() { return Get<MHBossController>("Boss"); }
    EnemyHealth* head() { return Get<EnemyHealth>("Boss/Body"); }
};

TEST_F(TouchBoss, TheStickAndTheBitButtonsBreakTheShieldAndAnswerTheHeadToTheEnd) {
    Vec2 stick = CenterOf("TouchControls/Layer/Controls/Stick");
    Vec2 zero = CenterOf("TouchControls/Layer/Controls/Zero");
    Vec2 one = CenterOf("TouchControls/Layer/Controls/One");
    Seconds(4);  // the intro holds the hero
    ASSERT_STREQ(boss()->StateName(), "Idle");
    // Up to the head resting low, then combos on its shield.
    PlayTouches({"1 touch 1 down " + At(stick), "2 touch 1 move " + At(stick + Vec2{80, 0}),
                 "72 touch 1 up " + At(stick + Vec2{80, 0})},
                76);
    for (int combo = 0; combo < 4 && std::string(boss()->StateName()) != "Dying"; ++combo)
        PlayTouches({"1 touch 2 down " + At(zero), "3 touch 2 up " + At(zero), "10 touch 2 down " + At(zero),
                     "12 touch 2 up " + At(zero), "19 touch 2 down " + At(zero), "21 touch 2 up " + At(zero)},
                    64);
    ASSERT_STREQ(boss()->StateName(), "Dying") << "the shield held";
    for (int i = 0; i < 90 && !head()->IsAlive(); ++i) Frames(1);
    ASSERT_TRUE(head()->isShieldOff()) << "no equation showed";
    // Each answer: hold the bit the equation equals until it charges, let go.
    while (boss()->health > 0 && std::string(boss()->StateName()) == "Dying") {
        const int before = boss()->health;
        Vec2 bit = head()->Result() ? one : zero;
        PlayTouches({"1 touch 3 down " + At(bit), "34 touch 3 up " + At(bit)}, 40);
        ASSERT_EQ(boss()->health, before - 1) << "a charged right answer costs the boss one point";
    }
    Frames(1);
    EXPECT_STREQ(boss()->StateName(), "Dead");
    EXPECT_TRUE(Logged("Boss dead!!! You win!!"));
}

}  // namespace
