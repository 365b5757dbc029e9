// Level4 and Level5 as players meet them: the chase retried from its checkpoint is the first try again,
// and both levels played by touch alone with the whole-game play-through's own moves, converted to fingers
// on the stick and buttons, reach the next scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/UIRect.h"
#include "game/bosses/ChaseManager.h"
#include "game/player/PlayerHealth.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

// One scene's section of the whole-game play-through, its frames counting from the scene's first frame.
std::vector<std::string> Section(const std::string& scene) {
    std::ifstream in(test::TestFolder() + "/scenes/whole_game_playthrough.txt");
    std::vector<std::string> out;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("scene ", 0) == 0) {
            inside = line == "scene " + scene;
            continue;
        }
        if (inside && !line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
}

class ChaseLevel : public gctest::EngineFixture {};

TEST_F(ChaseLevel, ARetryFromTheCheckpointIsTheWholeChaseAgain) {
    LoadScene("Level4");
    Frames(1);
    auto* chase = Get<ChaseManager>("Chase");
    SceneObject* purge = Find("Purge");
    ASSERT_TRUE(chase && purge);
    const Vec3 start = purge->transform.position();
    SceneObject* hero = Find("Hero");
    // By the checkpoint, then on the start line: the purge comes, with its obstacles.
    hero->transform.SetPosition(Vec2{18, 3.91f});
    Frames(3);
    hero->transform.SetPosition(Vec2{24, 3.91f});
    Frames(3);
    ASSERT_TRUE(chase->isChaseing);
    EXPECT_TRUE(purge->activeSelf());
    EXPECT_NE(Find("ChaseObstacles"), nullptr);
    Seconds(2);
    // The hero stands still and is caught: the purge takes the whole health.
    for (int i = 0; i < 600 && hero->GetComponent<Player::PlayerHealth>()->Health() > 0; ++i) Frames(1);
    ASSERT_EQ(hero->GetComponent<Player::PlayerHealth>()->Health(), 0) << "the purge catches a hero who stops";
    Seconds(3.1f);
    EXPECT_FALSE(chase->isChaseing) << "called off after the death";
    EXPECT_EQ(purge->transform.position().x, start.x) << "back at its start";
    EXPECT_EQ(Find("ChaseObstacles"), nullptr);
    // The game master puts the hero back at the checkpoint before the start line.
    Seconds(10);
    EXPECT_NEAR(hero->transform.position().x, 18, 0.01f);
    EXPECT_EQ(hero->GetComponent<Player::PlayerHealth>()->Health(), 30);
    EXPECT_FALSE(chase->isChaseing);
    hero->transform.SetPosition(Vec2{24, 3.91f});
    Frames(3);
    EXPECT_TRUE(chase->isChaseing) << "the start line starts it again";
    EXPECT_NEAR(chase->currentSpeed, 6, 0.11f) << "at the speed of the first try (6, plus at most a frame's gain)";
    EXPECT_NE(Find("ChaseObstacles"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

class TouchLevels : public gctest::EngineFixture {
protected:
    TouchLevels() { options.touch = true; }
    Vec2 CenterOf(const char* path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        ScreenRect r = o->GetComponent<UIRect>()->ScreenBox();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    static std::string At(Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    // The section's actions as fingers: 1 on the stick, 2 on jump, 3 on Zero, 4 on One.
    std::string AsTouches(const std::vector<std::string>& lines) {
        const Vec2 stick = CenterOf("TouchControls/Layer/Controls/Stick");
        const Vec2 jump = CenterOf("TouchControls/Layer/Controls/Jump");
        const Vec2 zero = CenterOf("TouchControls/Layer/Controls/Zero");
        const Vec2 one = CenterOf("TouchControls/Layer/Controls/One");
        std::string out;
        bool stickDown = false;
        for (const std::string& l : lines) {
            std::istringstream in(l);
            int frame = 0;
            std::string action, value;
            in >> frame >> action >> value;
            const std::string f = std::to_string(frame) + " touch ";
            if (action == "Move") {
                const float x = std::stof(value.substr(0, value.find(',')));
                if (x == 0) {
                    if (stickDown) out += f + "1 up " + At(stick) + "\n";
                    stickDown = false;
                } else {
                    if (!stickDown) out += f + "1 down " + At(stick) + "\n";
                    out += std::to_string(frame) + " touch 1 move " + At(stick + Vec2{x * 80, 0}) + "\n";
                    stickDown = true;
                }
            } else if (action == "Jump" || action == "Attack_Zero" || action == "Attack_One") {
                const char* id = action == "Jump" ? "2" : action == "Attack_Zero" ? "3" : "4";
                const Vec2 at = action == "Jump" ? jump : action == "Attack_Zero" ? zero : one;
                out += f + id + (value == "1" ? " down " : " up ") + At(at) + "\n";
            }
        }
        return out;
    }
    // Plays the level's section by touch until the build's next scene loads; returns the frames it took.
    int PlayByTouch(const std::string& scene, int maxFrames) {
        LoadScene(scene);
        // The section counts from the scene's first frame, the script from the run's.
        const int base = Time::frameCount();
        std::string script;
        for (std::istringstream in(AsTouches(Section(scene)));;) {
            int frame = 0;
            std::string rest;
            if (!(in >> frame) || !std::getline(in, rest)) break;
            script += std::to_string(base + frame) + rest + "\n";
        }
        rt().GetSystem<InputSystem>()->SetScript(InputScript::Parse(script, scene + " by touch"));
        const size_t loads = scenesLoaded().size();
        for (int i = 1; i <= maxFrames; ++i) {
            Frames(1);
            if (scenesLoaded().size() > loads) return i;
        }
        return -1;
    }
    int Hurts() {
        int n = 0;
        for (auto& s : sounds()) n += s.clip == "sfx/hurt";
        return n;
    }
};

TEST_F(TouchLevels, TheChaseRunsThroughByTouch) {
    const int frames = PlayByTouch("Level4", 2600);
    EXPECT_GT(frames, 0) << "the gate was not reached";
    EXPECT_EQ(Hurts(), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TouchLevels, TheGhostTrialPassesByTouch) {
    const int frames = PlayByTouch("Level5", 10000);
    EXPECT_GT(frames, 0) << "the gate was not reached";
    EXPECT_TRUE(Logged("Pass here! Open the door!"));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
