#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

#include "engine/core/Time.h"

namespace engine {
namespace {
struct SinkSlot {
    int id;
    Log::Sink sink;
    LogLevel minimum;
    bool removed = false;  // during a write: its function may be the one running, so it is erased after
};
struct SinkList {
    std::vector<SinkSlot> slots;
    std::vector<SinkSlot> added;  // while lines are being written, added here and merged after
    int writing = 0;
    bool removed = false;                   // a slot was removed during a write
    LogEntry entry{0, LogLevel::Info, {}};  // reused by the outermost write, so a line allocates nothing
};
SinkList& Sinks() {
    static SinkList sinks;
    return sinks;
}
int g_nextSinkId = 1;
thread_local std::vector<LogEntry>* t_held = nullptr;  // sinks belong to the main thread

void MergeChanges(SinkList& list) {
    if (list.removed) std::erase_if(list.slots, [](const SinkSlot& s) { return s.removed; });
    list.removed = false;
    for (auto& s : list.added) list.slots.push_back(std::move(s));
    list.added.clear();
}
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

bool Log::Wants(LogLevel level) {
    if (t_held) return true;  // the main thread's sinks decide when the lines are written
    for (const auto& s : Sinks().slots)
        if (!s.removed && level >= s.minimum) return true;
    return false;
}

void Log::Write(LogLevel level, std::string_view message) {
    if (t_held) {
        t_held->push_back({0, level, std::string(message)});  // its frame is the one that writes it
        return;
    }
    SinkList& list = Sinks();
    if (!Wants(level)) return;
    // A sink that logs writes a nested line with its own entry.
    LogEntry nested;
    LogEntry& e = list.writing == 0 ? list.entry : nested;
    e.frame = Time::frameCount();
    e.level = level;
    e.message.assign(message);
    ++list.writing;
    const size_t count = list.slots.size();  // sinks added meanwhile wait in `added`
    for (size_t i = 0; i < count; ++i) {
        SinkSlot& s = list.slots[i];
        if (!s.removed && s.sink && level >= s.minimum) s.sink(e);
    }
    if (--list.writing == 0) MergeChanges(list);
}

void Log::HoldLines(std::vector<LogEntry>* into) { t_held = into; }

void Log::WriteHeld(const std::vector<LogEntry>& lines) {
    for (const LogEntry& e : lines) Write(e.level, e.message);
}

int Log::AddSink(Sink sink, LogLevel minimum) {
    SinkList& list = Sinks();
    (list.writing ? list.added : list.slots).push_back({g_nextSinkId, std::move(sink), minimum});
    return g_nextSinkId++;
}

void Log::RemoveSink(int id) {
    SinkList& list = Sinks();
    std::erase_if(list.added, [id](const SinkSlot& s) { return s.id == id; });
    if (list.writing == 0) {
        std::erase_if(list.slots, [id](const SinkSlot& s) { return s.id == id; });
        return;
    }
    for (auto& s : list.slots)
        if (s.id == id) s.removed = list.removed = true;
}

Log::Sink Log::StderrSink(bool verbose) {
    return [verbose](const LogEntry& e) {
        if (e.level == LogLevel::Info && !verbose) return;
        std::fprintf(stderr, "%s %s\n", LogLevelName(e.level), e.message.c_str());
    };
}

}  // namespace engine
