// Level3 "Magnet core" as a player meets it: its part of the whole-game play-through from the start to the
// gate, the cliffs that only a field of the hero's own polarity lifts it to, the spike corridor where only
// the pull of the other polarity keeps a jump off the ceiling, and a respawn that keeps the polarity.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/Scenes.h"
#include "engine/data/TextAsset.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/CheckPoint.h"
#include "game/core/GameMaster.h"
#include "game/dialog/DialogCounter.h"
#include "game/dialog/DialogSystem.h"
#include "game/magnet/MagnetFieldController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMagnetController.h"
#include "game/ui/HintSetter.h"
#include "game/ui/HintTextController.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

/// The lines of one scene's section of the whole-game play-through, comments and blanks left out.
std::vector<std::string> SectionOf(const std::string& scene) {
    std::ifstream in(test::TestFolder() + "/scenes/whole_game_playthrough.txt");
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("scene ", 0) == 0) {
            if (inside) break;
            inside = line == "scene " + scene;
            continue;
        }
        if (inside && !line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

class Level3 : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene("Level3");
    }
    SceneObject* hero() { return Find("Hero"); }
    Player::PlayerMagnetController* magnet() { return Get<Player::PlayerMagnetController>("Hero/Magnet"); }
    Player::PlayerHealth* health() { return hero()->GetComponent<Player::PlayerHealth>(); }
    /// Plays script lines whose frame numbers count from the next frame.
    void Play(const std::vector<std::string>& lines) {
        std::string text;
        for (auto& l : lines) {
            auto space = l.find(' ');
            text += std::to_string(Time::frameCount() + std::stoi(l.substr(0, space))) + l.substr(space) + "\n";
        }
        rt().GetSystem<InputSystem>()->SetScript(InputScript::Parse(text, "attempt"));
    }
    void PlaceHero(Vec2 at, int polarity) {
        hero()->transform.SetPosition(at);
        magnet()->SetMagnetic(polarity);
        Frames(10);  // settle on the floor
    }
    bool Hurt() const {
        for (auto& s : sounds())
            if (s.clip == "sfx/hurt") return true;
        return false;
    }
};

TEST_F(Level3, ThePlayThroughReachesTheGateUnhurtThroughEveryHintAndCheckpoint) {
    std::vector<std::string> lines = SectionOf("Level3");
    ASSERT_GT(lines.size(), 20u);
    const int last = std::stoi(lines.back()) + 400;
    std::vector<HintSetter*> areas;
    rt().FindObjectsOfType(areas);
    ASSERT_GE(areas.size(), 6u);
    std::set<std::string> unseen;
    for (auto* a : areas) unseen.insert(a->hintString);
    Ref<Text> line = rt().FindObjectOfType<HintTextController>()->text;
    Ref<CheckPoint> cp1 = Get<CheckPoint>("CheckPoint1"), cp2 = Get<CheckPoint>("CheckPoint2");
    Ref<MagnetFieldController> field = Get<MagnetFieldController>("SwitchedField");
    ASSERT_TRUE(line && cp1 && cp2 && field);
    EXPECT_EQ(field->Current(), 2) << "the switched field starts off";

    const size_t loads = scenesLoaded().size();
    Play(lines);
    std::vector<int> polarities{magnet()->magnetic};
    bool reachedCp1 = false, reachedCp2 = false;
    int fieldWhenLifted = -1, leftAt = -1;
    while (Time::frameCount() < last && leftAt < 0) {
        Frames(1);
        if (scenesLoaded().size() > loads) {
            leftAt = Time::frameCount();
            break;
        }
        if (magnet()->magnetic != polarities.back()) polarities.push_back(magnet()->magnetic);
        unseen.erase(line->text);
        reachedCp1 |= cp1->isActive;
        reachedCp2 |= cp2->isActive;
        if (fieldWhenLifted < 0 && hero()->transform.position().x > 138.5f) fieldWhenLifted = field->Current();
    }
    ASSERT_GT(leftAt, 0) << "the gate did not load the next scene";
    const auto& build = Scenes::Build();
    EXPECT_EQ(scenesLoaded().back(), build.scenes.at(static_cast<size_t>(build.IndexOf("Level3") + 1)))
        << "the gate leads on to the scene after Level3 in the build";
    EXPECT_LT(leftAt / 60.f, 60.f) << "the scripted run stays under a minute of game time";
    EXPECT_EQ(polarities, (std::vector<int>{2, 1, 0, 1})) << "the One pad, the Zero pad, the last One pad";
    EXPECT_EQ(fieldWhenLifted, 0) << "NOT over a block struck with 1 sets the Zero field";
    EXPECT_TRUE(reachedCp1);
    EXPECT_TRUE(reachedCp2);
    EXPECT_TRUE(unseen.empty()) << unseen.size()
                                << " hints never showed, first: " << (unseen.empty() ? "" : *unseen.begin());
    EXPECT_FALSE(Hurt());
    std::vector<std::string> loud = Errors();
    for (auto& w : Messages(LogLevel::Warning)) loud.push_back(w);
    EXPECT_TRUE(loud.empty()) << loud.size() << " errors or warnings, first: " << (loud.empty() ? "" : loud.front());
}

/// The hero starts at `start` with a polarity, holds right and double-jumps; where it is 120 frames later.
struct Cliff {
    const char* name;
    Vec2 start;
    int polarity;
    int field;  ///< the switched field's polarity, 2 for off
    bool reaches;
};

class Level3Cliffs : public Level3, public ::testing::WithParamInterface<Cliff> {};

TEST_P(Level3Cliffs, OnlyAFieldOfTheHerosOwnPolarityLiftsItUp) {
    const Cliff& c = GetParam();
    Frames(1);  // past the field switch's start, which switches the field off
    Get<MagnetFieldController>("SwitchedField")->SetMagnet(c.field);
    PlaceHero(c.start, c.polarity);
    // The second jump at the top of the first, whatever the factor.
    const int apex = magnet()->jumpFactor() > 1.5f ? 44 : 22;
    Play({"1 Move 1,0", "2 Jump 1", std::to_string(apex) + " Jump 0", std::to_string(apex + 1) + " Jump 1",
          std::to_string(apex + 60) + " Jump 0"});
    Frames(150);
    Vec2 at = hero()->transform.position().xy();
    if (c.reaches) EXPECT_GT(at.y, 13.8f) << "on the cliff top";
    else EXPECT_LT(at.y, 5.f) << "still at its foot";
}

INSTANTIATE_TEST_SUITE_P(
    Level3, Level3Cliffs,
    ::testing::Values(
        // The lift field (One) in front of the cliff at x 28, 9 high: a double jump reaches about 6.5.
        Cliff{"LiftWithoutPolarity", {24, 4.91f}, 2, 2, false}, Cliff{"LiftAgainstZero", {24, 4.91f}, 0, 2, false},
        Cliff{"LiftWithOne", {24, 4.91f}, 1, 2, true},
        // The switched field in front of the cliff at x 138.
        Cliff{"SwitchedFieldOff", {133.5f, 4.91f}, 0, 2, false},
        Cliff{"SwitchedFieldOfTheOtherPolarity", {133.5f, 4.91f}, 0, 1, false},
        Cliff{"SwitchedFieldOfTheOwnPolarity", {133.5f, 4.91f}, 0, 0, true}),
    [](const ::testing::TestParamInfo<Cliff>& info) { return std::string(info.param.name); });

TEST_F(Level3, UnderTheCeilingSpikesOnlyTheOtherPolarityKeepsAJumpLow) {
    // Standing between the first two pits in the Zero field; a full held jump straight up.
    for (int polarity : {1, 2, 0}) {
        SCOPED_TRACE(polarity);
        LoadScene("Level3");
        PlaceHero({57, 4.91f}, polarity);
        rt().recorder().sounds.clear();
        Play({"1 Jump 1", "60 Jump 0"});
        Frames(100);
        EXPECT_EQ(Hurt(), polarity != 1) << "a One hero is pulled down; none or Zero rise into the spikes";
    }
}

TEST_F(Level3, ARespawnAtACheckpointKeepsThePolarity) {
    PlaceHero({156, 4.91f}, 0);
    ASSERT_TRUE(Get<CheckPoint>("CheckPoint2")->isActive);
    bool died = false;
    health()->OnDie.Subscribe([&died] { died = true; });
    for (int i = 0; i < 60 * 6 && !died; ++i) {
        if (hero()->activeSelf()) hero()->transform.SetPosition(Vec2{54, 3.91f});  // into a spike pit
        Frames(1);
    }
    ASSERT_TRUE(died);
    Seconds(12.5f);
    ASSERT_TRUE(hero()->activeInHierarchy());
    EXPECT_NEAR(hero()->transform.position().x, 156, 0.3f);
    EXPECT_EQ(magnet()->magnetic, 0);
}

TEST_F(Level3, BothTerminalsTellTheirStoryAndFillTheCounter) {
    auto* counter = Get<DialogCounter>("DialogCounter");
    auto* box = Get<DialogSystem>("DialogBox/Panel");
    ASSERT_TRUE(counter && box);
    EXPECT_EQ(counter->totalDialogCount, 2);
    struct Terminal {
        float x;
        const char* script;
    };
    for (const Terminal& t : {Terminal{15, "level3_polarity"}, Terminal{71.8f, "level3_mines"}}) {
        SCOPED_TRACE(t.script);
        PlaceHero({t.x, 4.91f}, 2);
        rt().GetSystem<InputSystem>()->InjectAction("Interact", 1);
        Frames(2);
        rt().GetSystem<InputSystem>()->InjectAction("Interact", 0);
        ASSERT_TRUE(box->isRunning());
        EXPECT_EQ(box->textFile->resourceName(), t.script);
        rt().GetSystem<InputSystem>()->InjectAction("UIStart", 1);  // read through it with start held
        for (int i = 0; i < 60 * 20 && box->isRunning(); ++i) Frames(1);
        rt().GetSystem<InputSystem>()->InjectAction("UIStart", 0);
        Frames(2);
        EXPECT_FALSE(box->isRunning());
    }
    EXPECT_EQ(counter->dialogs, (std::vector<std::string>{"level3_polarity", "level3_mines"}));
    EXPECT_TRUE(Messages(LogLevel::Warning).empty()) << Messages(LogLevel::Warning).front();
}

/// The same run with fingers on the on-screen controls: the stick for Move, the buttons for the rest.
class Level3ByTouch : public Level3 {
protected:
    Level3ByTouch() { options.touch = true; }
    std::string At(const char* control) {
        SceneObject* o = Find(std::string("TouchControls/Layer/Controls/") + control);
        EXPECT_NE(o, nullptr) << control;
        if (!o) return "0 0";
        ScreenRect r = o->GetComponent<UIRect>()->ScreenBox();
        return std::to_string(static_cast<int>(r.x + r.w / 2)) + " " + std::to_string(static_cast<int>(r.y + r.h / 2));
    }
};

TEST_F(Level3ByTouch, ThePlayThroughPlaysTheSameOnTheTouchControls) {
    Frames(1);  // the touch layer lays itself out
    const std::string stick = At("Stick");
    auto space = stick.find(' ');
    const std::string stickRight = std::to_string(std::stoi(stick.substr(0, space)) + 80) + stick.substr(space);
    std::vector<std::string> touches;
    for (const std::string& l : SectionOf("Level3")) {
        std::istringstream in(l);
        int frame;
        std::string action, value;
        in >> frame >> action >> value;
        const std::string f = std::to_string(frame - 1);  // one frame is gone on the layout
        if (action == "Move" && value == "1,0") {
            touches.push_back(f + " touch 1 down " + stick);
            touches.push_back(std::to_string(frame) + " touch 1 move " + stickRight);
        } else if (action == "Move") {
            touches.push_back(f + " touch 1 up " + stick);
        } else {
            const char* button = action == "Jump" ? "Jump" : action == "Attack_One" ? "One" : "Zero";
            touches.push_back(f + " touch 2 " + (value == "1" ? "down " : "up ") + At(button));
        }
    }
    const size_t loads = scenesLoaded().size();
    Play(touches);
    for (int i = 0; i < 2600 && scenesLoaded().size() == loads; ++i) Frames(1);
    EXPECT_GT(scenesLoaded().size(), loads)
        << "the gate was not reached; the hero stopped at x " << hero()->transform.position().x;
    EXPECT_FALSE(Hurt());
}

}  // namespace
