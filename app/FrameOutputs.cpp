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

FrameOutputs::FrameOutputs(const CommandLine& cl) : cl_(cl) {}

FrameOutputs::~FrameOutputs() {
    if (trace_) std::fclose(trace_);
}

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
    std::fprintf(trace_, "frame,time");
    for (auto& o : cl_.traceObjects) std::fprintf(trace_, ",%s.x,%s.y", o.c_str(), o.c_str());
    std::fprintf(trace_, "\n");
    return true;
}

bool FrameOutputs::Paused() const { return engine::Window::IsPaused(); }

void FrameOutputs::AfterFrame(engine::Runtime& rt) {
    int frame = engine::Time::frameCount;
    if (trace_) {
        std::fprintf(trace_, "%d,%.6f", frame, engine::Time::time);
        for (auto& name : cl_.traceObjects) {
            engine::SceneObject* o = rt.FindByName(name, true);
            if (o) {
                auto p = o->transform.position();
                std::fprintf(trace_, ",%.6f,%.6f", p.x, p.y);
            } else {
                std::fprintf(trace_, ",,");
            }
        }
        std::fprintf(trace_, "\n");
    }
    for (auto& s : cl_.screenshots) {
        if (s.frame != frame) continue;
        auto* render = rt.GetSystem<engine::RenderSystem>();
        if (!render || !render->SaveScreenshot(s.file)) engine::Log::Error("cannot write the screenshot " + s.file);
    }
    for (auto& d : cl_.dumps) {
        if (d.frame != frame) continue;
        std::ofstream out(d.file);
        if (!out) engine::Log::Error("cannot write the state dump " + d.file);
        else out << engine::DumpState(rt);
    }
}

}  // namespace app
