#include "app/GameRunner.h"

#include <SDL.h>

#ifdef __linux__
#include <link.h>
#endif

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

#include "app/FrameOutputs.h"
#include "app/MainLoop.h"
#include "engine/audio/AudioSystem.h"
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
#include "game/core/SettingsApplier.h"
#include "game/core/SettingsStore.h"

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

// As near the process start as the program gets: static initialisation, after the dynamic loader.
const std::chrono::steady_clock::time_point g_started = std::chrono::steady_clock::now();

// Shared libraries in the process, the program itself included (0 where that cannot be told).
int LoadedLibraries() {
#ifdef __linux__
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* n) { return ++*static_cast<int*>(n), 0; }, &count);
    return count;
#else
    return 0;
#endif
}

struct SinkGuard {
    std::vector<int> ids;
    ~SinkGuard() {
        for (int id : ids) engine::Log::RemoveSink(id);
    }
};

// Everything a run keeps between frames, on the heap: a browser's frames arrive after Run has returned.
struct Session {
    explicit Session(const CommandLine& c) : cl(c), outputs(cl) {}
    CommandLine cl;
    SinkGuard sinks;
    FrameOutputs outputs;
    std::unique_ptr<engine::Runtime> rt;        // after the outputs, so it goes before they are finished
    std::unique_ptr<SettingsApplier> settings;  // made after the runtime, gone before it
    Uint64 last = 0;
    bool firstFrameDone = false;
};

/// One frame of a windowed run; false when the run ends.
bool WindowedFrame(Session& s) {
    engine::Runtime& rt = *s.rt;
    if (rt.quitRequested() || !engine::SdlEvents::Pump()) return false;
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - s.last) / freq);
    s.last = now;
    const bool away = s.outputs.Paused();
    if (auto* audio = engine::GetSystem<engine::AudioSystem>()) audio->SetPaused(away);
    rt.Frame(away ? 0.f : dt);
    if (!s.firstFrameDone) {
        // How long a player looks at nothing: the start-up benchmark reads this line.
        s.firstFrameDone = true;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_started);
        engine::Log::Info("First frame drawn " + std::to_string(ms.count()) + " ms after start, " +
                          std::to_string(LoadedLibraries()) + " shared objects loaded");
    }
    s.outputs.AfterFrame(rt);
    return !(s.cl.frames >= 0 && engine::Time::frameCount() >= s.cl.frames);
}

/// Ends a run that got as far as the runtime: the runtime goes, then the outputs are closed. Returns the
/// exit status.
int Finish(Session& s, int status) {
    s.settings.reset();
    s.rt.reset();
    // Outputs that were asked for and not written turn a clean run into a failed one.
    const bool logAsked = !s.cl.logFile.empty();
    for (const std::string& failure : s.outputs.Finish()) {
        if (logAsked && failure.rfind("cannot write the log file", 0) == 0)
            std::fprintf(stderr, "%s\n", failure.c_str());
        if (status == 0) status = 1;
    }
    engine::Haptics::Close();
    if (!s.cl.headless) SDL_Quit();
    return status;
}
}  // namespace

int Run(const CommandLine& cl) {
    auto session = std::make_shared<Session>(cl);
    Session& s = *session;
    s.sinks.ids.push_back(engine::Log::AddSink(engine::Log::StderrSink(false), engine::LogLevel::Warning));
    FrameOutputs& outputs = s.outputs;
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
        // The software renderer presents straight to the window; SDL would otherwise start OpenGL to show its
        // frames, which costs more at start than it saves.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC | SDL_INIT_EVENTS) !=
            0) {
            std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
            return 2;
        }
    }

    // Headless runs are tests and tools: they leave the player's own settings alone.
    SettingsStore::Open(!cl.settingsFile.empty() ? cl.settingsFile
                        : cl.headless            ? std::string()
                                                 : SettingsStore::DefaultPath());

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
        s.settings = std::make_unique<SettingsApplier>();

        engine::Runtime::SceneInfo info;
        std::string error;
        bool ok = cl.scene.empty()      ? engine::Scenes::Resolve(0, info, error)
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
                    rt.Frame(engine::Time::fixedDeltaTime());
                    outputs.AfterFrame(rt);
                }
            } else {
                s.last = SDL_GetPerformanceCounter();
                // The desktop returns from RunMainLoop with the run over; the browser returns at once and
                // its last frame finishes the run (nobody reads a page's exit status).
                auto result = std::make_shared<int>(0);
                auto frame = [session] { return WindowedFrame(*session); };
                auto done = [session = std::move(session), result]() mutable {
                    *result = Finish(*session, 0);
                    session.reset();
                };
                RunMainLoop(std::move(frame), std::move(done));
                return *result;
            }
        }
    }
    return Finish(s, status);
}

}  // namespace app
