// The boss state machine: which transition a tick takes, in what order states are left, entered and ticked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/bosses/BossStateMachine.h"

namespace {

struct Recorder : IBossState {
    std::string name;
    std::vector<std::string>* log;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void Tick() override { log->push_back("tick " + name); }
    void OnEnter() override { log->push_back("enter " + name); }
    void OnExit() override { log->push_back("exit " + name); }
};

// A, B and C; A -> B on "ab", A -> C on "ac" (added second), B -> A on "ba"; from any state to C on "anyC",
// then to A on "anyA".
class Machine : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Recorder a{"A", &log}, b{"B", &log}, c{"C", &log};
    std::map<std::string, bool> on;
    BossStateMachine m;

    void SetUp() override {
        auto when = [this](const char* k) { return [this, k] { return on[k]; }; };
        m.AddTransition(&a, &b, when("ab"));
        m.AddTransition(&a, &c, when("ac"));
        m.AddTransition(&b, &a, when("ba"));
        m.AddAnyTransition(&c, when("anyC"));
        m.AddAnyTransition(&a, when("anyA"));
    }
    std::string NameOf(const IBossState* s) const { return s ? static_cast<const Recorder*>(s)->name : "none"; }
};

TEST_F(Machine, TakesTheFirstTrueTransitionWithAnyStateFirstAndNeverItsOwnState) {
    struct Row {
        const char* from;
        std::vector<const char*> conditions;
        const char* next;
    };
    const std::vector<Row> table = {
        {"A", {}, "A"},
        {"A", {"ab"}, "B"},
        {"A", {"ac"}, "C"},
        {"A", {"ab", "ac"}, "B"},  // own transitions in the order added
        {"B", {"ab"}, "B"},        // another state's transition does not apply
        {"B", {"ba"}, "A"},
        {"C", {"ab", "ba"}, "C"},      // C has no transitions of its own
        {"A", {"ab", "anyC"}, "C"},    // any state beats the state's own
        {"B", {"anyC", "anyA"}, "C"},  // any-state transitions in the order added
        {"C", {"anyC", "anyA"}, "A"},  // one leading to the running state is skipped
        {"A", {"anyA", "ab"}, "B"},    // ... and the state's own still apply
        {"C", {"anyC"}, "C"},
    };
    Recorder* states[] = {&a, &b, &c};
    for (const Row& row : table) {
        on.clear();
        for (Recorder* s : states)
            if (s->name == row.from) m.SetState(s);
        for (const char* k : row.conditions) on[k] = true;
        m.Tick();
        std::string conditions;
        for (const char* k : row.conditions) conditions += std::string(k) + " ";
        EXPECT_EQ(NameOf(m.current()), row.next) << "from " << row.from << " with " << conditions;
    }
}

TEST_F(Machine, ExitsThenEntersThenTicksTheNewStateOnceATick) {
    m.SetState(&a);
    on["ab"] = true;
    on["ba"] = true;
    log.clear();
    m.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"exit A", "enter B", "tick B"}));
    log.clear();
    m.Tick();  // B -> A now that B runs: one transition a tick
    EXPECT_EQ(log, (std::vector<std::string>{"exit B", "enter A", "tick A"}));
}

TEST_F(Machine, SettingTheRunningStateAgainNeitherExitsNorEnters) {
    m.SetState(&a);
    log.clear();
    m.SetState(&a);
    EXPECT_TRUE(log.empty());
    m.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"tick A"}));
}

TEST_F(Machine, WithoutAStateATickDoesNothingButAnyStateTransitionsStillEnter) {
    BossStateMachine empty;
    empty.Tick();
    EXPECT_EQ(empty.current(), nullptr);
    on["anyC"] = true;
    m.Tick();
    EXPECT_EQ(NameOf(m.current()), "C");
    EXPECT_EQ(log, (std::vector<std::string>{"enter C", "tick C"}));
}

TEST_F(Machine, TransitionsAddedWhileTheirStateRunsApplyAtOnce) {
    Recorder d{"D", &log};
    m.SetState(&c);
    m.AddTransition(&c, &d, [] { return true; });
    m.Tick();
    EXPECT_EQ(NameOf(m.current()), "D");
}

TEST_F(Machine, TransitionsWithoutATargetOrConditionAreRefused) {
    m.SetState(&a);
    m.AddTransition(&a, nullptr, [] { return true; });
    m.AddAnyTransition(&b, {});
    m.Tick();
    EXPECT_EQ(NameOf(m.current()), "A");
}

}  // namespace
