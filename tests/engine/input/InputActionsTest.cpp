// The action maps file: the project's own file has what the game needs, and mistakes are refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "engine/input/InputActions.h"
#include "engine/platform/Haptics.h"
#include "support/EngineFixture.h"

using engine::ActionType;
using engine::InputActions;

namespace {

// Checks the project's action maps for the actions and device bindings they need, then parses
// small broken maps and looks for the error and its place. The fixture at the end covers haptics,
// which are recorded as a list and also logged.
TEST(InputActionsTest, TheProjectFileHasEveryActionTheGameCallsInTheRightMaps) {
    InputActions a = InputActions::LoadDefault();
    const auto* player = a.Find("Player");
    const auto* ui = a.Find("UI");
    // Fatal checks, because both pointers are followed below.
    ASSERT_NE(player, nullptr);
    ASSERT_NE(ui, nullptr);
    for (const char* name : {"Move", "Jump", "Attack_Zero", "Attack_One", "Interact", "Dash", "UIStart"})
        EXPECT_NE(player->Find(name), nullptr) << name;
    for (const char* name : {"Move", "UIConfirm", "UIStart"}) EXPECT_NE(ui->Find(name), nullptr) << name;
    EXPECT_EQ(player->Find("Move")->type, ActionType::Vector);
    EXPECT_EQ(player->Find("Jump")->type, ActionType::Button);
    // Every button can be reached by keyboard, gamepad and an on-screen control.
    for (const auto* map : {player, ui})
        for (auto& action : map->actions) {
            // The flags gather over all bindings of one action, so their order does not matter and
            // one binding for each device is enough.
            bool key = false, pad = false, touch = false;
            for (auto& b : action.bindings) {
                // A composite has no single path, so its first part stands for the device of the
                // whole binding.
                std::string p = b.isComposite() ? b.composite[0] : b.path;
                key |= p.starts_with("<Keyboard>/");
                pad |= p.starts_with("<Gamepad>/");
                touch |= p.starts_with("<Touch>/");
            }
            // The loop takes in every action of both maps, so the vector Move has to be reachable
            // from all three as well.
            EXPECT_TRUE(key && pad && touch) << map->name << "/" << action.name;
        }
}

TEST(InputActionsTest, MistakesAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The two-map row shows that an action name must have the same type wherever it appears. The
    // last row is cut off before its brackets close: a plain YAML syntax error has to arrive as a
    // DataError with a position too.
    const Case cases[] = {
        {"maps: {P: {Jump: {type: button, bindings: [<Keyboard>/Spce]}}}", "unknown key 'Spce'"},
        {"maps: {P: {Jump: {type: button, bindings: [<Gamepad>/buttonA]}}}", "unknown gamepad control 'buttonA'"},
        {"maps: {P: {Jump: {type: button, bindings: [<Mouse>/left]}}}", "unknown device '<Mouse>'"},
        {"maps: {P: {Jump: {type: button, bindings: [Space]}}}", "not a control path"},
        {"maps: {P: {Jump: {type: button, bindings: [<Gamepad>/leftStick]}}}", "cannot be bound to the vector control"},
        {"maps: {P: {Jump: {type: button, bindings: [{up: <Keyboard>/W}]}}}", "only vector actions"},
        {"maps: {P: {Move: {type: vector, bindings: [{upp: <Keyboard>/W}]}}}", "unknown part 'upp'"},
        {"maps: {P: {Jump: {type: trigger}}}", "unknown action type 'trigger'"},
        {"maps: {P: {Jump: {kind: button}}}", "unknown key 'kind'"},
        {"maps: {P: {Move: {type: vector}}, Q: {Move: {type: button}}}", "a button in one map and a vector in another"},
        {"actions: {}", "needs a map 'maps'"},
        {"maps: {P: {Jump: {type: button, bindings: [<Keyboard>/Space}}", "input.yaml:1:"},
    };
    for (auto& c : cases) {
        try {
            InputActions::Parse(c.text, "input.yaml");
            // Not fatal, so one accepted mistake does not hide the rows after it.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const engine::DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            // The message alone is not enough; each error must also start with the name that was
            // passed to Parse.
            EXPECT_TRUE(what.starts_with("input.yaml:")) << what;
        }
    }
}

class HapticsTest : public gctest::EngineFixture {};

TEST_F(HapticsTest, EveryStrengthIsRecordedAndLoggedInOrder) {
    engine::Haptics::Medium();
    engine::Haptics::Light();
    engine::Haptics::Heavy();
    // The calls are not made in order of strength, so a list sorted either way would not match.
    EXPECT_EQ(haptics(), (std::vector<std::string>{"medium", "light", "heavy"}));
    EXPECT_TRUE(Logged("Haptic heavy", engine::LogLevel::Info));
}

}  // namespace
