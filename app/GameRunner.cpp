#include "app/GameRunner.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "app/FrameOutputs.h"
#include "app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectFiles.h"
#include "engine/data/Scenes.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlEvents.h"

namespace app {
namespace {
constexpr int kDefaultHeadlessFrames = 600;

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

struct SinkGuard {
    std::vector<int> ids;
    ~SinkGuard() { for (int id : ids) engine::Log::RemoveSink(id); }
};

struct Session {
    explicit Session(const CommandLine& c) : cl(c) {}
    CommandLine cl;
    SinkGuard sinks;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<FrameOutputs> outputs;  // after rt: it is closed before the runtime goes
    Uint64 last = 0;
};

/// One frame of a windowed run; false when the run ends.
bool WindowedFrame(Session& s) {
    engine::Runtime& rt = *s.rt;
    if (rt.quitRequested() || !engine::SdlEvents::Pump()) return false;
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - s.last) / freq);
    s.last = now;
    rt.Frame(s.outputs->Paused() ? 0.f : dt);
    s.outputs->AfterFrame(rt);
    return !(s.cl.frames >= 0 && engine::Time::frameCount >= s.cl.frames);
}

void EndRun(bool windowed) {
    engine::Haptics::Close();
    if (windowed) SDL_Quit();
}
}  // namespace

int Run(const CommandLine& cl) {
    // Everything a run keeps between frames, on the heap: a browser's frames arrive after Run has returned.
    auto session = std::make_shared<Session>(cl);
    Session& s = *session;
    s.sinks.ids.push_back(engine::Log::AddSink(engine::Log::StderrSink(false)));
    if (!cl.logFile.empty()) {
        auto sink = engine::Log::FileSink(cl.logFile);
        if (!sink) {
            std::fprintf(stderr, "cannot write the log file %s\n", cl.logFile.c_str());
            return 2;
        }
        s.sinks.ids.push_back(engine::Log::AddSink(std::move(sink)));
    }
    engine::Random::Seed(cl.seed);

    std::optional<engine::InputScript> script;
    try {
        engine::ProjectFiles::LoadDefaults();
        engine::InputActions::LoadDefault();  // refuse a broken input.yaml before anything starts
        if (!cl.inputFile.empty()) script = engine::InputScript::Load(cl.inputFile);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }

    if (!cl.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
            return 2;
        }
    }

    int status = 0;
    {
        engine::RuntimeOptions opts;
        opts.headless = cl.headless;
        opts.screenWidth = cl.windowWidth;
        opts.screenHeight = cl.windowHeight;
        opts.seed = cl.seed;
        opts.touch = cl.touch;
        s.rt = std::make_unique<engine::Runtime>(opts);
        engine::Runtime& rt = *s.rt;

        engine::Runtime::SceneInfo info;
        std::string error;
        bool ok = cl.scene.empty() ? engine::Scenes::Resolve(0, info, error)
                  : AllDigits(cl.scene) ? engine::Scenes::Resolve(std::stoi(cl.scene), info, error)
                                        : engine::Scenes::Resolve(cl.scene, info, error);
        if (!ok) {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 2;
        } else {
            try {
                engine::Scenes::LoadNow(info);
            } catch (const engine::DataError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                status = 2;
            }
        }
        if (status == 0) {
            s.outputs = std::make_unique<FrameOutputs>(s.cl);
            FrameOutputs& outputs = *s.outputs;
            if (script) outputs.SetInputScript(rt, std::move(*script));
            if (!outputs.Open(error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                status = 2;
            } else if (cl.headless) {
                int frames = cl.frames < 0 ? kDefaultHeadlessFrames : cl.frames;
                for (int f = 1; f <= frames && !rt.quitRequested(); ++f) {
                    rt.Frame(engine::Time::fixedDeltaTime);
                    outputs.AfterFrame(rt);
                }
            } else {
                s.last = SDL_GetPerformanceCounter();
                auto frame = [session] { return WindowedFrame(*session); };
                auto done = [session = std::move(session)]() mutable {
                    session.reset();
                    EndRun(true);
                };
                RunMainLoop(std::move(frame), std::move(done));
                return 0;
            }
        }
    }
    session.reset();
    EndRun(!cl.headless);
    return status;
}

}  // namespace app
