#pragma once
// What a run writes as it goes: the log file, state dumps, traces and screenshots at their frames; and what
// it feeds in: the input script. Kept apart from the loop so the loop reads as the frame order. Every
// output that was asked for and could not be written in full (opened, written, closed, or its frame never
// reached) is reported by Finish, so a run never claims success for a file it did not make.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"

namespace engine {
class Runtime;
}

namespace app {

class FrameOutputs {
public:
    explicit FrameOutputs(const CommandLine& cl);
    ~FrameOutputs();
    FrameOutputs(const FrameOutputs&) = delete;
    FrameOutputs& operator=(const FrameOutputs&) = delete;

    /// Opens the log file and adds it as a log sink; false with `error` when it cannot be written.
    bool OpenLog(std::string& error);
    void SetInputScript(engine::Runtime& rt, engine::InputScript script);
    /// Opens the trace file; false with `error` when it cannot be written.
    bool Open(std::string& error);
    void AfterFrame(engine::Runtime& rt);
    /// Closes the files; the outputs that failed, one message each naming the output (empty: all written).
    std::vector<std::string> Finish();
    /// The window lost focus or the app went to the background.
    bool Paused() const;

private:
    struct LogFile;
    void Fail(std::string message);
    const CommandLine& cl_;
    FILE* trace_ = nullptr;
    bool traceFailed_ = false;
    std::shared_ptr<LogFile> log_;
    int logSink_ = -1;
    std::vector<bool> screenshotDone_, dumpDone_;
    std::vector<std::string> failures_;
};

}  // namespace app
