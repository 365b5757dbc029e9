// Level1 "Boot sector" as a player meets it: the scripted play-through from the start to the end room, the
// places the level means to be impassable without the right move, the doors' equations, the penned patrol
// walkers, a respawn at a checkpoint that leaves the hero standing on the floor, and the Watchdog's two
// terminals filling the dialog counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/Scenes.h"
#include "engine/data/TextAsset.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/CheckPoint.h"
#include "game/core/ControlBindings.h"
#include "game/core/GameMaster.h"
#include "game/dialog/DialogCounter.h"
#include "game/dialog/DialogSystem.h"
#include "game/enemies/EnemyHealth.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/HintSetter.h"
#include "game/ui/HintTextController.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;
using Op = EnemyHealth::OperationType;

namespace {

const char* const kDoors[] = {"DoorShield", "DoorNot", "DoorAnd", "DoorOr", "DoorXor", "DoorLast"};
const char* const kPatrols[] = {"PatrolShield", "PatrolNotAnd", "PatrolOrXor"};

class Level1 : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene("Level1");
    }
    SceneObject* hero() { return Find("Hero"); }
    Player::PlayerController* controller() { return hero()->GetComponent<Player::PlayerController>(); }
    InputSystem& input() { return *rt().GetSystem<InputSystem>(); }
    /// Plays script lines whose frame numbers count from the next frame.
    void Play(const std::vector<std::string>& lines) {
        std::string text;
        for (auto& l : lines) {
            auto space = l.find(' ');
            text += std::to_string(Time::frameCount() + std::stoi(l.substr(0, space))) + l.substr(space) + "\n";
        }
        input().SetScript(InputScript::Parse(text, "attempt"));
    }
    void PlaceHero(Vec2 at, int jumps) {
        hero()->transform.SetPosition(at);
        controller()->SetJumpNumbers(jumps);
        Frames(10);  // settle on the floor, which also hands out the jumps
    }
};

TEST_F(Level1, ScriptedPlayThroughKillsEveryDoorReachesTheEndRoomAndGoesOnToLevel2) {
    InputScript script = InputScript::Load(test::TestFolder() + "/scenes/level1_playthrough.txt");
    ASSERT_FALSE(script.events.empty());
    const int last = script.events.back().frame;
    // The script strikes each equation rolled at load with its answer only; a changed roll shows here first.
    struct {
        const char* name;
        bool answer;
    } rolled[] = {{"DoorNot", false}, {"DoorAnd", false},     {"DoorOr", false},
                  {"DoorXor", false}, {"PatrolNotAnd", true}, {"PatrolOrXor", true}};
    for (auto& r : rolled) {
        auto* health = Get<EnemyHealth>(r.name);
        ASSERT_NE(health, nullptr) << r.name;
        ASSERT_EQ(health->Result(), r.answer)
            << r.name << " rolled another answer: the play-through must strike it with bit " << health->Result();
    }
    int deaths = 0;
    std::vector<const char*> enemies(std::begin(kDoors), std::end(kDoors));
    enemies.insert(enemies.end(), std::begin(kPatrols), std::end(kPatrols));
    for (const char* enemy : enemies) {
        auto* health = Get<EnemyHealth>(enemy);
        ASSERT_NE(health, nullptr) << enemy;
        health->OnEnemyDie.Subscribe([&deaths] { ++deaths; });
    }
    Ref<CheckPoint> cp1 = Get<CheckPoint>("CheckPoint1"), cp2 = Get<CheckPoint>("CheckPoint2");
    ASSERT_TRUE(cp1 && cp2);
    // Every hint area stands on the way: the run shows each one's text on the hint line.
    std::vector<HintSetter*> areas;
    rt().FindObjectsOfType(areas);
    ASSERT_GE(areas.size(), 10u);
    std::set<std::string> unseen;
    // Hints name the controls of the device in use: the script plays on the keyboard.
    for (auto* a : areas)
        unseen.insert(ControlBindings::Fill(*GetSystem<InputSystem>(), a->hintString, InputDevice::Keyboard));
    Ref<Text> line = rt().FindObjectOfType<HintTextController>()->text;
    ASSERT_TRUE(line);
    bool reachedCp1 = false, reachedCp2 = false;
    input().SetScript(std::move(script));

    // Whatever the build puts after the end room is where its gate leads.
    const auto& build = engine::Scenes::Build();
    const int endIndex = build.IndexOf("Level1End");
    ASSERT_GE(endIndex, 0) << "Level1End is not in the build";
    const std::string afterEnd = build.scenes.at(static_cast<size_t>(endIndex) + 1);
    int endAt = -1, wrapAt = -1;
    while (Time::frameCount() < last) {
        Frames(1);
        if (cp1) reachedCp1 |= cp1->isActive;
        if (line) unseen.erase(line->text);
        if (cp2) reachedCp2 |= cp2->isActive;
        if (endAt < 0 && !scenesLoaded().empty() && scenesLoaded().back() == "Level1End") {
            endAt = Time::frameCount();
            // Everything in Level1 happened before its gate: every door and walker fell, both checkpoints lit,
            // no hurt.
            EXPECT_EQ(deaths, 9);
            EXPECT_TRUE(reachedCp1);
            EXPECT_TRUE(reachedCp2);
            EXPECT_TRUE(unseen.empty()) << unseen.size()
                                        << " hints never showed, first: " << (unseen.empty() ? "" : *unseen.begin());
            for (auto& s : sounds()) EXPECT_NE(s.clip, "sfx/hurt") << "the run was hurt at frame " << s.frame;
        }
        if (endAt > 0 && wrapAt < 0 && scenesLoaded().back() == afterEnd) wrapAt = Time::frameCount();
    }
    ASSERT_GT(endAt, 0) << "Level1End did not load within the script's " << last << " frames";
    EXPECT_LT(endAt / 60.f, 60.f) << "the play-through of Level1 should stay under a minute of game time";
    EXPECT_GT(wrapAt, endAt) << "the end room's gate leads on to " << afterEnd;
    EXPECT_EQ(rt().activeScene().name, afterEnd);
    std::vector<std::string> loud = Errors();
    for (auto& w : Messages(LogLevel::Warning)) loud.push_back(w);
    EXPECT_TRUE(loud.empty()) << loud.size() << " errors or warnings, first: " << (loud.empty() ? "" : loud.front());
}

/// The hero starts at `start` with `jumps` jumps, then holds right and jumps (twice when it has two) or, with
/// `drop`, holds down first and walks right once it has fallen; where it ends up after `frames` frames.
struct Barrier {
    const char* name;
    Vec2 start;
    int jumps;
    bool drop;
    int frames;
    float minX, maxX, minY;
};

class Level1Barriers : public Level1, public ::testing::WithParamInterface<Barrier> {};

TEST_P(Level1Barriers, TheHeroEndsWhereTheLevelMeansItTo) {
    const Barrier& b = GetParam();
    PlaceHero(b.start, b.jumps);
    if (b.drop) Play({"1 Move 0,-1", "60 Move 1,0"});
    else if (b.jumps == 2) Play({"1 Move 1,0", "2 Jump 1", "22 Jump 0", "24 Jump 1", "48 Jump 0"});
    else Play({"1 Move 1,0", "2 Jump 1", "26 Jump 0"});
    Frames(b.frames);
    Vec2 at = hero()->transform.position().xy();
    EXPECT_GE(at.x, b.minX);
    EXPECT_LE(at.x, b.maxX);
    EXPECT_GE(at.y, b.minY);
}

INSTANTIATE_TEST_SUITE_P(
    Level1, Level1Barriers,
    ::testing::Values(
        // The high ledge at x 59 (top y 9) stands 5 above the trench: out of reach until the module.
        Barrier{"HighLedgeStopsOneJump", {55, 4.91f}, 1, false, 90, 0, 58.7f, 0},
        Barrier{"HighLedgeTakesTwoJumps", {55, 4.91f}, 2, false, 90, 60, 1000, 9.8f},
        // The gap from x 66 to 73 between the two ledges.
        Barrier{"LedgeGapSwallowsOneJump", {64.5f, 9.91f}, 1, false, 120, 0, 1000, 0},
        Barrier{"LedgeGapTakesTwoJumps", {64.5f, 9.91f}, 2, false, 120, 74, 1000, 9.8f},
        // A door's doorway is too low to jump over its target, even with two jumps.
        Barrier{"DoorCannotBeJumped", {137, 4.91f}, 2, false, 120, 0, 140.2f, 0},
        // The bridge ends at a wall to the ceiling; holding down drops through it to the low passage.
        Barrier{"BridgeWallCannotBeJumped", {112, 13.91f}, 2, false, 120, 0, 116.7f, 13.8f},
        Barrier{"BridgeDropsThroughToThePassage", {112, 13.91f}, 2, true, 150, 121, 1000, 0}),
    [](const ::testing::TestParamInfo<Barrier>& info) { return std::string(info.param.name); });

TEST_F(Level1, LedgeGapFallIsNotAPit) {
    // Falling into the gap between the ledges leaves a way out with the double jump.
    PlaceHero({69, 4.91f}, 2);
    Play({"1 Move -1,0", "2 Jump 1", "22 Jump 0", "24 Jump 1", "48 Jump 0"});
    Frames(90);
    EXPECT_LT(hero()->transform.position().x, 66);
    EXPECT_GT(hero()->transform.position().y, 9.8f);
}

TEST_F(Level1, WalkersTurnInsideTheirPensAndNeverReachTheWayIn) {
    // A pen's low walls (or the trench's ledge) turn its walker; one escaping would meet the hero where it
    // cannot fight yet or where it lands from a jump.
    struct {
        const char* name;
        float minX, maxX;
    } pens[] = {{"PatrolShield", 127.5f, 137.5f}, {"PatrolNotAnd", 161.5f, 167.9f}, {"PatrolOrXor", 210.5f, 218.5f}};
    float seenMin[3] = {1e9f, 1e9f, 1e9f}, seenMax[3] = {-1e9f, -1e9f, -1e9f};
    for (int f = 0; f < 60 * 12; ++f) {  // longer than a walk from wall to wall and back in every pen
        Frames(1);
        for (int i = 0; i < 3; ++i) {
            SceneObject* walker = Find(pens[i].name);
            ASSERT_NE(walker, nullptr) << pens[i].name;
            float x = walker->transform.position().x;
            seenMin[i] = std::min(seenMin[i], x);
            seenMax[i] = std::max(seenMax[i], x);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(seenMin[i], pens[i].minX) << pens[i].name;
        EXPECT_LE(seenMax[i], pens[i].maxX) << pens[i].name;
        EXPECT_GT(seenMax[i] - seenMin[i], 4.f) << pens[i].name << " should walk its pen, not stand";
    }
    // Each walker judges by its own operations: NOT/AND before the OR and XOR doors, OR/XOR after them.
    struct {
        const char* name;
        Op a, b;
    } ops[] = {{"PatrolNotAnd", Op::NOT, Op::AND}, {"PatrolOrXor", Op::OR, Op::XOR}};
    for (auto& o : ops) {
        auto* health = Get<EnemyHealth>(o.name);
        for (int roll = 0; roll < 8; ++roll) {
            health->OffShield();
            EXPECT_TRUE(health->operation() == o.a || health->operation() == o.b) << o.name << " roll " << roll;
        }
    }
    EXPECT_EQ(Get<EnemyHealth>("PatrolShield")->type, EnemyHealth::EnemyType::Shield);
}

TEST_F(Level1, EachDoorRollsOnlyItsOwnOperation) {
    struct {
        const char* door;
        Op op;
    } cases[] = {{"DoorNot", Op::NOT}, {"DoorAnd", Op::AND}, {"DoorOr", Op::OR}, {"DoorXor", Op::XOR}};
    for (auto& c : cases) {
        auto* health = Get<EnemyHealth>(c.door);
        ASSERT_NE(health, nullptr) << c.door;
        for (int roll = 0; roll < 8; ++roll) {
            health->OffShield();
            EXPECT_TRUE(health->isShieldOff()) << c.door;
            EXPECT_EQ(health->operation(), c.op) << c.door << " roll " << roll;
        }
    }
    // The first door teaches the shield; the last one wears a shield over an equation.
    EXPECT_EQ(Get<EnemyHealth>("DoorShield")->type, EnemyHealth::EnemyType::Shield);
    EXPECT_EQ(Get<EnemyHealth>("DoorLast")->type, EnemyHealth::EnemyType::ShieldAndEquation);
    EXPECT_FALSE(Get<EnemyHealth>("DoorLast")->isShieldOff());
}

TEST_F(Level1, AttacksWaitForTheModule) {
    Frames(5);
    EXPECT_FALSE(controller()->attackAbility());
    EXPECT_EQ(controller()->numberOfJumps, 1);
    PlaceHero({121.5f, 4.91f}, 2);
    Play({"1 Move 1,0", "30 Move 0,0"});
    Frames(40);
    EXPECT_TRUE(controller()->attackAbility());
    EXPECT_TRUE(controller()->groundSpecialAttackAbility());
    EXPECT_TRUE(controller()->airSpecialAttackAbility());
}

TEST_F(Level1, DeathAfterTheSecondCheckpointRespawnsThereStandingOnTheFloor) {
    PlaceHero({195, 4.91f}, 2);
    ASSERT_TRUE(Get<CheckPoint>("CheckPoint2")->isActive);
    ASSERT_NE(GameMaster::instance(), nullptr);
    EXPECT_NEAR(GameMaster::instance()->lastCheckPointPosition.x, 195, 1e-4f);

    auto* health = hero()->GetComponent<Player::PlayerHealth>();
    bool died = false;
    health->OnDie.Subscribe([&died] { died = true; });
    for (int i = 0; i < 60 * 6 && !died; ++i) {
        if (hero()->activeSelf()) hero()->transform.SetPosition(Vec2{186, 3.91f});  // back onto the spike bed
        Frames(1);
    }
    ASSERT_TRUE(died);
    Seconds(12.5f);  // the respawn: fade out from 5 s, moved at 8 s, active again at 12 s
    ASSERT_TRUE(hero()->activeInHierarchy());
    Frames(30);
    Vec2 at = hero()->transform.position().xy();
    // It keeps the velocity it died with, so it drifts a little before the controller stops it.
    EXPECT_NEAR(at.x, 195, 0.3f);
    EXPECT_NEAR(at.y, 4.915f, 0.02f) << "the hero respawns standing on the floor, not inside it";
    EXPECT_TRUE(controller()->IsGrounded());
    EXPECT_EQ(health->Health(), health->maxHealth);
}

TEST_F(Level1, BothTerminalsTellTheirStoryAndFillTheCounter) {
    auto* counter = Get<DialogCounter>("DialogCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->totalDialogCount, 2);
    auto* box = Get<DialogSystem>("DialogBox/Panel");
    ASSERT_NE(box, nullptr);
    struct Terminal {
        const char* name;
        float x;
        const char* script;
    };
    for (const Terminal& t :
         {Terminal{"TerminalTrench", 54, "level1_trench"}, Terminal{"TerminalFirewall", 191.5f, "level1_firewall"}}) {
        SCOPED_TRACE(t.script);
        PlaceHero({t.x, 4.91f}, 2);
        EXPECT_TRUE(Find(std::string(t.name) + "/Hint")->activeSelf())
            << "the sign shows where interacting is possible";
        input().InjectAction("Interact", 1);
        Frames(2);
        input().InjectAction("Interact", 0);
        ASSERT_TRUE(box->isRunning());
        EXPECT_EQ(box->textFile->resourceName(), t.script);
        EXPECT_TRUE(controller()->onDialog);
        // Read through it with start held, as the skip button does.
        input().InjectAction("UIStart", 1);
        for (int i = 0; i < 60 * 20 && box->isRunning(); ++i) Frames(1);
        input().InjectAction("UIStart", 0);
        Frames(2);
        EXPECT_FALSE(box->isRunning());
        EXPECT_FALSE(controller()->onDialog);
    }
    EXPECT_EQ(counter->dialogs, (std::vector<std::string>{"level1_trench", "level1_firewall"}));
    EXPECT_EQ(Get<Text>("DialogCounter/Count")->text, "已收集对话(2/2)");
    EXPECT_TRUE(Messages(LogLevel::Warning).empty()) << Messages(LogLevel::Warning).front();
}

}  // namespace
