#pragma once
// The engine log: info, warning and error lines, fanned out to any number of sinks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "INFO", "WARNING", "ERROR"

struct LogEntry {
    int frame;  ///< Time::frameCount() when the line was written
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Adds a sink taking lines of `minimum` and above; returns an id for RemoveSink. Sinks run on the main
    /// thread, in the order added; a sink may add or remove sinks (the change applies from the next line).
    static int AddSink(Sink sink, LogLevel minimum = LogLevel::Info);
    static void RemoveSink(int id);
    /// True when some sink takes lines of this level: callers building a costly line ask first.
    static bool Wants(LogLevel level);
    /// While a thread holds its lines (a scene built in the background), they are kept in `into` instead of
    /// written, for the main thread to write later; nullptr ends the hold. Per thread.
    static void HoldLines(std::vector<LogEntry>* into);
    /// Writes held lines as if logged now.
    static void WriteHeld(const std::vector<LogEntry>& lines);
    /// Sink printing "LEVEL message" to stderr for warnings and errors (and info when verbose); add it with
    /// minimum Warning when not verbose, so info lines are not built for it.
    static Sink StderrSink(bool verbose);
};

}  // namespace engine
