// A magnet field switched by a logic gate's result: it starts off, an empty input only blinks, the result
// picks the polarity after the tree's fill, requests during a change are ignored, and a change cut short
// leaves the gate unlocked.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Project.h"
#include "game/circuits/CircuitFixture.h"
#include "game/magnet/MagnetFieldController.h"
#include "game/magnet/MagnetFieldSwitchController.h"

namespace {

using circuittest::CircuitFixture;
using circuittest::kBlade;
constexpr int kZero = Player::PlayerAttack::kZero;
constexpr int kOne = Player::PlayerAttack::kOne;

class FieldSwitch : public CircuitFixture {
protected:
    void SetUp() override {
        CircuitFixture::SetUp();
        LoadSceneText(std::string(R"(
objects:
  - {name: Input, template: circuits/InputBlock, position: [0, 0]}
  - {name: Not, template: circuits/GateNot, position: [2, 2], set: {LogicGate.LChild: {ref: Input}}}
  - name: Field
    components:
      - MagnetFieldController: {}
      - MagnetFieldSwitchController: {logicGate: {ref: Not}}
    children:
      - {name: Zero}
      - {name: One, active: false}
)") + kBlade);
        Frames(10);  // past the block's idle pass, so it takes hits
        field = Get<MagnetFieldController>("Field");
        fieldSwitch = Get<MagnetFieldSwitchController>("Field");
        input = Get<InputBlock>("Input");
        ASSERT_TRUE(field && fieldSwitch && input);
    }
    /// Frames until the switch is ready again; -1 when it stays busy for 5 s.
    int FramesUntilReady() {
        return FramesUntil([&] { return !fieldSwitch->notReadyForCalculate; });
    }

    MagnetFieldController* field = nullptr;
    MagnetFieldSwitchController* fieldSwitch = nullptr;
    InputBlock* input = nullptr;
};

TEST_F(FieldSwitch, StartsOffAndAnEmptyInputOnlyBlinks) {
    EXPECT_EQ(field->Current(), 2) << "a level starts with neither field on";
    fieldSwitch->CalculateStart();
    EXPECT_FALSE(fieldSwitch->notReadyForCalculate);
    EXPECT_FALSE(input->isLocked);
    EXPECT_TRUE(Shows("Not", "Empty_Blink"));
    Frames(60);
    EXPECT_EQ(field->Current(), 2);
}

TEST_F(FieldSwitch, TheGatesResultPicksTheFieldAfterTheFill) {
    Strike("Input", kOne);  // NOT 1 = 0
    fieldSwitch->CalculateStart();
    EXPECT_TRUE(fieldSwitch->notReadyForCalculate);
    EXPECT_TRUE(input->isLocked);
    EXPECT_EQ(field->Current(), 2) << "the field waits for the fill";
    int set = FramesUntil([&] { return field->Current() != 2; });
    ASSERT_GT(set, 0);
    EXPECT_EQ(field->Current(), 0);
    EXPECT_TRUE(Shows("Not", "Zero_Right"));
    EXPECT_EQ(Find("Field")->layer(), engine::Layers::NameToLayer("Default"));

    // Busy for half a second more: a second request and a new hit change nothing.
    Strike("Input", kZero);
    fieldSwitch->CalculateStart();
    int ready = FramesUntilReady();
    EXPECT_NEAR(ready, 30, 2);
    EXPECT_EQ(field->Current(), 0);
    EXPECT_FALSE(input->isLocked);

    Strike("Input", kZero);  // NOT 0 = 1
    fieldSwitch->CalculateStart();
    ASSERT_GT(FramesUntil([&] { return field->Current() == 1; }), 0);
    EXPECT_FALSE(Find("Field/Zero")->activeSelf());
    EXPECT_TRUE(Find("Field/One")->activeSelf());
}

TEST_F(FieldSwitch, AChangeCutShortUnlocksTheGate) {
    Strike("Input", kOne);
    fieldSwitch->CalculateStart();
    Frames(2);
    fieldSwitch->SetEnabled(false);
    EXPECT_FALSE(input->isLocked);
    EXPECT_FALSE(fieldSwitch->notReadyForCalculate);
    fieldSwitch->SetEnabled(true);
    fieldSwitch->CalculateStart();
    EXPECT_GT(FramesUntil([&] { return field->Current() == 0; }), 0);
}

TEST_F(FieldSwitch, AMissingGateIsLoggedOnce) {
    fieldSwitch->logicGate = nullptr;
    fieldSwitch->CalculateStart();
    fieldSwitch->CalculateStart();
    int errors = 0;
    for (auto& m : Errors()) errors += m.find("has no logicGate to read") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(field->Current(), 2);
}

}  // namespace
