// The log's sinks: levels each one takes, and sinks added or removed while a line is being written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::LogEntry;
using engine::LogLevel;

// Checks which lines reach a log sink, by adding sinks that write into a local list. The log is
// global, so this holder collects the ids of added sinks and removes them when the test ends, even
// if it returns early.
struct SinkIds {
    std::vector<int> ids;
    ~SinkIds() {
        for (int id : ids) Log::RemoveSink(id);
    }
};

TEST(Log, SinkTakesOnlyItsLevelsAndWantsSaysSo) {
    SinkIds sinks;
    // Counts on no earlier sink taking Info; one left over would make this true.
    EXPECT_FALSE(Log::Wants(LogLevel::Info));
    std::vector<std::string> seen;
    sinks.ids.push_back(Log::AddSink([&](const LogEntry& e) { seen.push_back(e.message); }, LogLevel::Warning));
    EXPECT_FALSE(Log::Wants(LogLevel::Info));
    EXPECT_TRUE(Log::Wants(LogLevel::Warning));
    EXPECT_TRUE(Log::Wants(LogLevel::Error));
    Log::Info("quiet");
    Log::Warning("loud");
    Log::Error("louder");
    EXPECT_EQ(seen, (std::vector<std::string>{"loud", "louder"}));
}

TEST(Log, SinkMayRemoveItselfAndAddAnotherWhileWriting) {
    SinkIds sinks;
    std::vector<std::string> seen;
    int self = 0;
    auto keep = std::make_shared<std::string>("kept alive by the capture");
    self = Log::AddSink([&, keep](const LogEntry& e) {
        seen.push_back("first " + e.message + " " + *keep);
        Log::RemoveSink(self);
        sinks.ids.push_back(Log::AddSink([&](const LogEntry& e2) { seen.push_back("second " + e2.message); }));
        Log::Info("nested");  // reaches the sinks there were when it was written
    });
    Log::Info("one");
    Log::Info("two");
    // "second one" is absent because that sink was added while "one" was being written, and
    // "nested" reaches neither sink.
    EXPECT_EQ(seen, (std::vector<std::string>{"first one kept alive by the capture", "second two"}));
}

}  // namespace
