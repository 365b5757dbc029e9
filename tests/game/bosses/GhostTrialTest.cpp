// The ghost trial as a player meets it: a block's four countdowns (unseen, solid with an equation, spikes
// fired, fading), spikes that fly on by themselves, answers counted on the hint line up to "PASS!!!!!!",
// the door opening once, and the spawning clock.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/bosses/GhostBlockController.h"
#include "game/bosses/GhostTrialManager.h"
#include "game/enemies/EnemyHealth.h"
#include "game/ui/HintTextController.h"
#include "support/EngineFixture.h"

namespace gctest {
namespace {

// Checks the ghost trial by building small scenes from text, calling the manager directly and
// stepping game time between checks. Most tests start with Load, which must run before trial() is
// used, because that looks the manager up by object name. From then on the clock spawns blocks,
// right answers raise the count, and the count drives the hint line and the door. The helpers
// search the scene's root objects afresh on each call and hand back unowned pointers, so a pointer
// must not be used once its object has been removed.
class GhostTrialTest : public EngineFixture {
protected:
    // The trial's rectangle spans (2, 6) to (12, 2); the room's door listens for the pass.
    void Load(const std::string& blocks = "[level/GhostBlockCross, level/GhostBlockDiagonal]",
              const std::string& extra = "") {
        // The pieces are joined as raw text, so indentation matters: extra lands between the
        // corner fields and onTrialPass and has to be whole lines with ten leading spaces and a
        // closing newline, like "totalNumber: 2" below.
        LoadSceneText(
            "objects:\n"
            "  - template: ui/HintLine\n"
            "  - {name: LU, position: [2, 6]}\n"
            "  - {name: RD, position: [12, 2]}\n"
            "  - {template: level/TrialDoor, name: Door, position: [20, 0]}\n"
            "  - name: Trial\n"
            "    components:\n"
            "      - GhostTrialManager:\n"
            "          ghostBlocks: " +
            blocks +
            "\n"
            "          LeftUpCorner: {ref: LU}\n"
            "          RightDownCorner: {ref: RD}\n" +
            extra +
            "          onTrialPass:\n"
            "            - {target: {ref: Door}, component: AnimationController, method: SetTrigger, arg: Open}\n"
            "            - {target: {ref: Door/Sound}, component: RandomAudioPlayer, method: PlayRandomSound}\n");
        Frames(1);
    }
    GhostTrialManager* trial() { return Get<GhostTrialManager>("Trial"); }
    std::string Hint() {
        auto* line = rt().FindObjectOfType<HintTextController>();
        return line && line->text ? line->text->text : "";
    }
    // Every live ghost block in the scene.
    std::vector<engine::SceneObject*> Blocks() {
        // Objects already marked for destruction can still be listed among the roots, so they are
        // skipped here; a block nested under another object would not be found.
        std::vector<engine::SceneObject*> out;
        for (auto& root : rt().roots())
            if (!root->IsDestroying() && root->GetComponent<GhostBlockController>()) out.push_back(root.get());
        return out;
    }
    // rfind with start 0 matches at the beginning of the name alone, so "Spike" finds a root named
    // "Spike2", while the child "Block/Spikes" is not a root and is not counted.
    std::vector<engine::SceneObject*> Roots(const std::string& prefix) {
        std::vector<engine::SceneObject*> out;
        for (auto& root : rt().roots())
            if (!root->IsDestroying() && root->name.rfind(prefix, 0) == 0) out.push_back(root.get());
        return out;
    }
    // The equation's result is read at the moment of the blow: if it is true, a right answer sends
    // 1 and a wrong one sends 0. The blow comes from one unit left of the block.
    static void Answer(engine::SceneObject* block, bool right) {
        auto* health = block->GetComponent<EnemyHealth>();
        const bool bit = right ? health->Result() : !health->Result();
        health->TakeHit(bit ? 1 : 0, 4, block->transform.position().x - 1);
    }
    int DoorSounds() {
        int n = 0;
        for (auto& s : sounds()) n += s.clip.find("door_open") != std::string::npos;
        return n;
    }
};

TEST_F(GhostTrialTest, ABlockRunsItsFourCountdownsAndItsSpikesFlyOn) {
    // The block stands alone, without a trial, so its own countdowns are all that moves it. The
    // waits of 0.5, 1.5, 2.5 and 0.5 seconds cross one change each, which puts its end about 5
    // seconds in.
    LoadSceneText("objects:\n  - {template: level/GhostBlockCross, name: Block, position: [5, 5]}\n");
    auto* block = Get<GhostBlockController>("Block");
    auto* health = Get<EnemyHealth>("Block");
    auto* hit = Get<engine::Collider>("Block");
    auto* hurt = Get<engine::Collider>("Block/Hurt");
    Frames(1);
    EXPECT_EQ(block->state, 0);
    EXPECT_FALSE(hit->enabled());
    EXPECT_FALSE(hurt->enabled());
    EXPECT_FALSE(health->isShieldOff()) << "no equation while it waits";

    Seconds(0.5f);
    EXPECT_EQ(block->state, 1);
    EXPECT_TRUE(hit->enabled());
    EXPECT_TRUE(hurt->enabled());
    EXPECT_TRUE(health->isShieldOff()) << "solid, with an equation";
    EXPECT_EQ(Find("Block/Spikes")->activeSelf(), false);

    Seconds(1.5f);
    EXPECT_EQ(block->state, 2);
    EXPECT_TRUE(Roots("Spike").size() == 4u) << "the spikes left the block";
    EXPECT_TRUE(Find("Block/Spikes")->activeSelf());
    // Kept as a pointer across the block's removal, which works because the spikes are roots of
    // their own by now. The block's own pointers must not be touched after that removal.
    engine::SceneObject* left = nullptr;
    for (auto* s : Roots("Spike"))
        if (s->name == "Spike2") left = s;
    ASSERT_NE(left, nullptr);
    const float x0 = left->transform.position().x;

    Seconds(2.5f);
    Frames(1);
    EXPECT_EQ(block->state, 3);
    EXPECT_FALSE(hit->enabled()) << "fading: no longer hittable";
    EXPECT_FALSE(health->isShieldOff()) << "fading: the equation is hidden";
    Seconds(0.5f);
    Frames(1);
    EXPECT_EQ(Find("Block"), nullptr) << "removed";
    ASSERT_EQ(Roots("Spike").size(), 4u) << "spikes outlive their block";
    // The two waits since x0 was read add up to 3 seconds, so at 3 units a second the spike has
    // gone 9 units left.
    EXPECT_NEAR(left->transform.position().x, x0 - 3 * 3.0f, 0.1f)
        << "the spike turned 180 degrees flies left at 3 units/s";
    EXPECT_NEAR(left->transform.position().y, 5, 1e-3f) << "and does not fall";
    // With the 3 seconds already flown this makes a little over 6 since the spikes were fired. The
    // pointer left is dead after this.
    Seconds(3.1f);
    Frames(1);
    EXPECT_TRUE(Roots("Spike").empty()) << "spikes end after their lifetime";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GhostTrialTest, AnsweredBlocksCountOnTheHintLineUpToThePassAndTheDoorOpensOnce) {
    Load();
    trial()->OnTrialStart();
    trial()->OnTrialStart();  // the start trigger entered twice: still one block per interval
    Seconds(5.05f);
    ASSERT_EQ(Blocks().size(), 1u) << "the first block comes spawnInterval seconds after the start";
    engine::SceneObject* first = Blocks().front();
    // A new block is unseen for its first half second; waiting that out gives it an equation to
    // answer.
    Seconds(0.5f);
    Answer(first, false);
    EXPECT_EQ(trial()->hitCount, 0) << "a wrong answer counts nothing";
    EXPECT_EQ(first->GetComponent<GhostBlockController>()->state, 1) << "and leaves the block in its course";
    Answer(first, true);
    EXPECT_EQ(trial()->hitCount, 1);
    EXPECT_EQ(Hint(), "1/30");
    // This brings the time since the start to 10.05 seconds, just past the second spawn. The first
    // block is gone, so a clock started twice would show as two blocks here.
    Seconds(4.5f);
    ASSERT_EQ(Blocks().size(), 1u) << "one block per interval, not two";

    // The rest answered directly, as the blocks are left to time out.
    for (int i = 2; i <= 7; ++i) trial()->OnHitIncrease();
    EXPECT_EQ(Hint(), "7/30");
    // Twenty-two more calls bring the count from 7 to 29, one short of the pass, so the barrier
    // must still stand.
    for (int i = 8; i <= 29; ++i) trial()->OnHitIncrease();
    EXPECT_FALSE(Find("Door/Barrier") == nullptr);
    EXPECT_TRUE(Find("Door/Barrier")->activeSelf());
    trial()->OnHitIncrease();
    EXPECT_EQ(Hint(), "PASS!!!!!!");
    EXPECT_TRUE(Logged("Pass here! Open the door!", engine::LogLevel::Info));
    // The pass only sets a trigger on the door, and the animator needs frames to act on it before
    // the barrier can be checked.
    Frames(2);
    EXPECT_FALSE(Find("Door/Barrier")->activeSelf()) << "the door opened";
    trial()->OnHitIncrease();  // a block still out answered after the pass
    Frames(2);
    EXPECT_EQ(DoorSounds(), 1) << "the pass is raised once";
    // Together with the four frames above this stays just under 10 seconds after the pass; the
    // next wait goes just over.
    Seconds(9.9f);
    EXPECT_EQ(Hint(), "PASS!!!!!!") << "shown for 10 seconds";
    Seconds(0.2f);
    EXPECT_EQ(Hint(), "");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GhostTrialTest, TheClockStopsAfterThePassWithOneLastBlockIfItWasWaiting) {
    Load("[level/GhostBlockCross]", "          totalNumber: 2\n");
    trial()->OnTrialStart();
    Seconds(5.05f);
    EXPECT_EQ(Roots("GhostBlock").size(), 1u);
    trial()->OnHitIncrease();
    Seconds(2);
    trial()->OnHitIncrease();  // the pass lands while the clock waits
    // Now 10.15 seconds in, past the end of the second interval. The first block was never
    // answered and has run out its own 5 seconds, so the one found is the late one.
    Seconds(3.1f);
    std::vector<engine::SceneObject*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u) << "the wait ends with one more block";
    for (auto* b : blocks) EXPECT_EQ(b->name, "GhostBlockCross") << "one template: the pick stays in range";
    // Two more intervals would have ended in this time, and the last block has had time to fade.
    Seconds(10);
    EXPECT_TRUE(Blocks().empty()) << "and none after it";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GhostTrialTest, BlocksLandInsideTheRectangleAndOnAPointWhenTheCornersMeet) {
    Load();
    // The place is drawn anew for each block, so many spawns are checked rather than one.
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject* b = trial()->SpawnBlock();
        ASSERT_NE(b, nullptr);
        engine::Vec3 p = b->transform.position();
        EXPECT_TRUE(p.x >= 2 && p.x <= 12 && p.y >= 2 && p.y <= 6) << p.x << ", " << p.y;
        EXPECT_EQ(p.z, 0.f);
    }
    // The corners are read again at each spawn, so moving one takes effect without a reload. Both
    // ranges shrink to a single value, x 2 and y 6, and the place can be compared exactly.
    Find("RD")->transform.SetPosition(engine::Vec2{2, 6});
    engine::SceneObject* b = trial()->SpawnBlock();
    EXPECT_EQ(b->transform.position(), (engine::Vec3{2, 6, 0}));

    Load("[]");
    EXPECT_EQ(trial()->SpawnBlock(), nullptr);
    EXPECT_EQ(trial()->SpawnBlock(), nullptr);
    EXPECT_EQ(Errors().size(), 1u) << "no template: logged once, nothing spawned";
}

}  // namespace
}  // namespace gctest
