/*
 * Writes a run's log, trace, screenshots and state dumps, and collects a message for each that
 * fails. OpenLog and Open come before the first frame, AfterFrame follows each frame and serves
 * the requests naming the current frame count, and Finish closes everything and returns the
 * messages. The command line is held by reference and must outlive this object; the done flags
 * match its lists by index.
 */
#include "app/FrameOutputs.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/StateDump.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace app {

// The log file as a sink that remembers a failed write (a full disk says nothing otherwise). Every line is
// flushed, so a signal loses at most the line being written.
struct FrameOutputs::LogFile {
    // Null once Finish has closed it, which keeps the destructor from closing it twice.
    FILE* file = nullptr;
    bool failed = false;
    ~LogFile() {
        if (file) std::fclose(file);
    }
};

FrameOutputs::FrameOutputs(const CommandLine& cl)
    : cl_(cl), screenshotDone_(cl.screenshots.size(), false), dumpDone_(cl.dumps.size(), false) {}

// Covers a run that ends without calling Finish. After an earlier call this adds nothing: the
// flags are set, and the trace and log are already let go.
FrameOutputs::~FrameOutputs() { Finish(); }

void FrameOutputs::Fail(std::string message) {
    // Logged before the move, which may leave `message` empty.
    engine::Log::Error(message);
    failures_.push_back(std::move(message));
}

bool FrameOutputs::OpenLog(std::string& error) {
    if (cl_.logFile.empty()) return true;
    auto log = std::make_shared<LogFile>();
    log->file = std::fopen(cl_.logFile.c_str(), "w");
    if (!log->file) {
        error = "cannot write the log file " + cl_.logFile;
        return false;
    }
    log_ = log;
    // The sink holds its own share of the LogFile, so the struct lives as long as the sink does.
    logSink_ = engine::Log::AddSink([log](const engine::LogEntry& e) {
        // After one failed write the sink stays silent; Finish reports it once.
        if (!log->file || log->failed) return;
        if (std::fprintf(log->file, "%d %s %s\n", e.frame, engine::LogLevelName(e.level), e.message.c_str()) < 0 ||
            std::fflush(log->file) != 0)
            log->failed = true;
    });
    return true;
}

// A missing input system is only logged, not passed to Fail, so it does not appear in what Finish
// returns.
void FrameOutputs::SetInputScript(engine::Runtime& rt, engine::InputScript script) {
    if (auto* input = rt.GetSystem<engine::InputSystem>()) input->SetScript(std::move(script));
    else engine::Log::Error("No input system: the input script is ignored");
}

bool FrameOutputs::Open(std::string& error) {
    if (cl_.traceFile.empty()) return true;
    trace_ = std::fopen(cl_.traceFile.c_str(), "w");
    if (!trace_) {
        error = "cannot write the trace file " + cl_.traceFile;
        return false;
    }
    // The header sets the column order AfterFrame must follow: objects A and B give
    // "frame,time,A.x,A.y,B.x,B.y".
    std::fprintf(trace_, "frame,time");
    for (auto& o : cl_.traceObjects) std::fprintf(trace_, ",%s.x,%s.y", o.c_str(), o.c_str());
    std::fprintf(trace_, "\n");
    return true;
}

bool FrameOutputs::Paused() const { return engine::Window::IsPaused(); }

void FrameOutputs::AfterFrame(engine::Runtime& rt) {
    int frame = engine::Time::frameCount();
    if (trace_ && !traceFailed_) {
        std::fprintf(trace_, "%d,%.6f", frame, engine::Time::time());
        for (auto& name : cl_.traceObjects) {
            // Looked up by name on each frame, so an object may appear or vanish during the run.
            engine::SceneObject* o = rt.FindByName(name, true);
            if (o) {
                auto p = o->transform.position();
                std::fprintf(trace_, ",%.6f,%.6f", p.x, p.y);
            } else {
                // Two empty cells keep the later objects under their own headings.
                std::fprintf(trace_, ",,");
            }
        }
        // Whole rows only: a signal or a crash leaves the file ending at the last complete frame.
        if (std::fprintf(trace_, "\n") < 0 || std::fflush(trace_) != 0 || std::ferror(trace_)) {
            // Stops further rows, so the failure is reported once and not on each frame.
            traceFailed_ = true;
            Fail("cannot write the trace file " + cl_.traceFile + " (at frame " + std::to_string(frame) + ")");
        }
    }
    for (size_t i = 0; i < cl_.screenshots.size(); ++i) {
        const auto& s = cl_.screenshots[i];
        if (s.frame != frame) continue;
        // Marked before the attempt: a failed save is reported here, and Finish must not report it
        // again as a frame never reached.
        screenshotDone_[i] = true;
        auto* render = rt.GetSystem<engine::RenderSystem>();
        if (!render || !render->SaveScreenshot(s.file)) Fail("cannot write the screenshot " + s.file);
    }
    for (size_t i = 0; i < cl_.dumps.size(); ++i) {
        const auto& d = cl_.dumps[i];
        if (d.frame != frame) continue;
        dumpDone_[i] = true;
        std::ofstream out(d.file, std::ios::binary);
        if (out) out << engine::DumpState(rt);
        // Closing flushes the last buffered bytes, so the test below also catches a write that
        // fails only at that point. A file that never opened skips both steps and fails the same
        // test.
        if (out) out.close();
        if (!out) Fail("cannot write the state dump " + d.file);
    }
}

// The log goes last, so that messages from the missed frames and the trace still reach it.
std::vector<std::string> FrameOutputs::Finish() {
    const int last = engine::Time::frameCount();
    for (size_t i = 0; i < cl_.screenshots.size(); ++i)
        if (!screenshotDone_[i]) {
            screenshotDone_[i] = true;
            Fail("the screenshot " + cl_.screenshots[i].file + " was not written: the run ended at frame " +
                 std::to_string(last) + ", before frame " + std::to_string(cl_.screenshots[i].frame));
        }
    for (size_t i = 0; i < cl_.dumps.size(); ++i)
        if (!dumpDone_[i]) {
            dumpDone_[i] = true;
            Fail("the state dump " + cl_.dumps[i].file + " was not written: the run ended at frame " +
                 std::to_string(last) + ", before frame " + std::to_string(cl_.dumps[i].frame));
        }
    if (trace_) {
        if (std::fclose(trace_) != 0 && !traceFailed_) Fail("cannot write the trace file " + cl_.traceFile);
        trace_ = nullptr;
    }
    if (log_) {
        // Removed before the close, so no later entry is sent to a closed file.
        engine::Log::RemoveSink(logSink_);
        const bool closeFailed = log_->file && std::fclose(log_->file) != 0;
        log_->file = nullptr;
        // Added directly, since the log file can no longer take the message. GameRunner matches
        // the start of this text to choose what it prints to stderr, so the two must change
        // together.
        if (log_->failed || closeFailed) failures_.push_back("cannot write the log file " + cl_.logFile);
        log_.reset();
    }
    return failures_;
}

}  // namespace app
