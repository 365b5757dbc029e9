#pragma once
// What a run writes as it goes: state dumps, traces and screenshots at their frames; and what it feeds in:
// the input script. Kept apart from the loop so the loop reads as the frame order.
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"

namespace engine { class Runtime; }

namespace app {

class FrameOutputs {
public:
    explicit FrameOutputs(const CommandLine& cl);
    ~FrameOutputs();
    void SetInputScript(engine::Runtime& rt, engine::InputScript script);
    /// Opens the trace file; false with `error` when it cannot be written.
    bool Open(std::string& error);
    void AfterFrame(engine::Runtime& rt);
    /// The window lost focus or the app went to the background.
    bool Paused() const;

private:
    const CommandLine& cl_;
    FILE* trace_ = nullptr;
};

}  // namespace app
