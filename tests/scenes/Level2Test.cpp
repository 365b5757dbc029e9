// Level2 "Logic lane" as its data wires it: each barrier opens on the inputs its hints ask for and stays shut
// on others, the watchdog shuts an unlocked sliding gate and is refused by a locked one, and the exit door
// needs its shell broken and then a charged Zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/circuits/DoorController.h"
#include "game/circuits/GateController.h"
#include "game/circuits/InputBlock.h"
#include "game/circuits/NormalGateController.h"
#include "game/enemies/EnemyHealth.h"
#include "support/EngineFixture.h"

namespace {

class Level2 : public gctest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadScene("Level2");
        Frames(10);
    }
    /// Sets the blocks (-1 leaves one as the scene has it), judges the barrier and reports whether it opened.
    bool Judge(const std::string& barrier, const std::vector<std::pair<std::string, int>>& blocks) {
        for (auto& [path, bit] : blocks)
            if (bit >= 0) Get<InputBlock>(path)->Store(bit == 1);
        auto* gate = Get<GateController>(barrier);
        gate->CalculateStart();
        Seconds(3);
        return gate->opened;
    }
};

struct CircuitCase {
    const char* barrier;
    std::vector<std::pair<std::string, int>> wrong, right;
};

TEST_F(Level2, EachBarrierOpensOnTheAnswerItsHintsAskForAndOnlyThen) {
    const CircuitCase cases[] = {
        {"Barrier1", {{"Circuit1/A", 1}}, {{"Circuit1/A", 0}}},
        {"Barrier2", {{"Circuit2/A", 1}, {"Circuit2/B", 0}}, {{"Circuit2/A", 1}, {"Circuit2/B", 1}}},
        // The left block comes holding 0: striking only the right one is enough.
        {"Barrier3", {{"Circuit3/A", -1}, {"Circuit3/B", 0}}, {{"Circuit3/A", -1}, {"Circuit3/B", 1}}},
        // B comes holding 1; XOR(NOT A, 1) is 0 only for A = 0.
        {"Barrier4", {{"Circuit4/A", 1}, {"Circuit4/B", -1}}, {{"Circuit4/A", 0}, {"Circuit4/B", -1}}},
    };
    for (const CircuitCase& c : cases) {
        auto* blocker = Find(c.barrier)->GetComponent<engine::Collider>();
        EXPECT_FALSE(Judge(c.barrier, c.wrong)) << c.barrier;
        EXPECT_TRUE(blocker->enabled()) << c.barrier;
        EXPECT_TRUE(Judge(c.barrier, c.right)) << c.barrier;
        EXPECT_FALSE(blocker->enabled()) << c.barrier << ": the open barrier lets the hero through";
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Level2, TheWatchdogShutsAnUnlockedGateAndALockedOneIgnoresIt) {
    auto* gate = Get<NormalGateController>("SlideGate");
    engine::SceneObject* slab = Find("SlideGate/Slab");
    const float closedY = slab->transform.position().y;
    gate->SetGateState(true);
    Seconds(1);
    EXPECT_NEAR(slab->transform.position().y, closedY + 4, 1e-3);

    engine::SceneObject* hero = Find("Hero");
    hero->transform.SetPosition(engine::Vec2{116.5f, 4.91f});  // into the watchdog's area
    Seconds(1);
    EXPECT_NEAR(slab->transform.position().y, closedY, 1e-3) << "shut on the hero";

    hero->transform.SetPosition(engine::Vec2{104, 4.91f});
    Seconds(0.5f);
    gate->SetGateState(true);
    gate->SetGateLocked(true);
    Seconds(1);
    hero->transform.SetPosition(engine::Vec2{116.5f, 4.91f});
    Seconds(1);
    EXPECT_NEAR(slab->transform.position().y, closedY + 4, 1e-3) << "a locked gate stays open";
    EXPECT_TRUE(Logged("This gate is locked so SetGateState will be ignored.", engine::LogLevel::Info));
}

TEST_F(Level2, TheExitDoorWantsItsShellBrokenThenAChargedZero) {
    auto* door = Get<DoorController>("ExitDoor");
    auto* health = Get<EnemyHealth>("ExitDoor");
    while (health->IsAlive()) health->TakeHit(1, 1, -1);
    Seconds(door->bufferTime + 0.1f);
    EXPECT_EQ(health->type, EnemyHealth::EnemyType::ZeroShield);
    EXPECT_TRUE(health->onlyChargeCanKill);
    health->TakeHit(0, 4, -1);
    EXPECT_EQ(door->deathCount, 2);
    EXPECT_FALSE(Find("ExitDoor")->GetComponent<engine::Collider>()->enabled());
}

}  // namespace
