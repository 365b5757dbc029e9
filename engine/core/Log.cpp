#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

#include "engine/core/Time.h"

namespace engine {
namespace {
struct SinkSlot { int id; Log::Sink sink; };
std::vector<SinkSlot>& Sinks() { static std::vector<SinkSlot> sinks; return sinks; }
int g_nextSinkId = 1;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry e{Time::frameCount, level, std::string(message)};
    // A sink may remove itself; iterate over a copy of the ids.
    auto sinks = Sinks();
    for (auto& s : sinks) if (s.sink) s.sink(e);
}

int Log::AddSink(Sink sink) {
    Sinks().push_back({g_nextSinkId, std::move(sink)});
    return g_nextSinkId++;
}

void Log::RemoveSink(int id) {
    auto& v = Sinks();
    std::erase_if(v, [id](const SinkSlot& s) { return s.id == id; });
}

Log::Sink Log::StderrSink(bool verbose) {
    return [verbose](const LogEntry& e) {
        if (e.level == LogLevel::Info && !verbose) return;
        std::fprintf(stderr, "%s %s\n", LogLevelName(e.level), e.message.c_str());
    };
}

}  // namespace engine
