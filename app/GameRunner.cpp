#include "app/GameRunner.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "app/FrameOutputs.h"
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

// A build index from the command line; digits past any index the build can have are refused, not thrown.
bool ResolveIndex(const std::string& digits, engine::Runtime::SceneInfo& info, std::string& error) {
    if (digits.size() > 6) {
        error = "--scene " + digits + ": no scene at that build index";
        return false;
    }
    return engine::Scenes::Resolve(std::stoi(digits), info, error);
}

struct SinkGuard {
    std::vector<int> ids;
    ~SinkGuard() { for (int id : ids) engine::Log::RemoveSink(id); }
};
}  // namespace

int Run(const CommandLine& cl) {
    SinkGuard sinks;
    sinks.ids.push_back(engine::Log::AddSink(engine::Log::StderrSink(false), engine::LogLevel::Warning));
    FrameOutputs outputs(cl);
    {
        std::string error;
        if (!outputs.OpenLog(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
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
        engine::Runtime rt(opts);

        engine::Runtime::SceneInfo info;
        std::string error;
        bool ok = cl.scene.empty() ? engine::Scenes::Resolve(0, info, error)
                  : AllDigits(cl.scene) ? ResolveIndex(cl.scene, info, error)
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
                Uint64 last = SDL_GetPerformanceCounter();
                const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
                while (!rt.quitRequested() && engine::SdlEvents::Pump()) {
                    Uint64 now = SDL_GetPerformanceCounter();
                    float dt = static_cast<float>((now - last) / freq);
                    last = now;
                    rt.Frame(outputs.Paused() ? 0.f : dt);
                    outputs.AfterFrame(rt);
                    if (cl.frames >= 0 && engine::Time::frameCount >= cl.frames) break;
                }
            }
        }
    }
    // Outputs that were asked for and not written turn a clean run into a failed one.
    const bool logAsked = !cl.logFile.empty();
    for (const std::string& failure : outputs.Finish()) {
        if (logAsked && failure.rfind("cannot write the log file", 0) == 0) std::fprintf(stderr, "%s\n", failure.c_str());
        if (status == 0) status = 1;
    }
    engine::Haptics::Close();
    if (!cl.headless) SDL_Quit();
    return status;
}

}  // namespace app
