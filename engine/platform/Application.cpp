/*
 * Sends quit requests and quit queries to the current Runtime, and derives focus from the window's
 * pause state plus a flag that overrides it.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"

namespace engine {
void Application::Quit() {
    Log::Info("Application quit requested");
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RequestQuit();
}
bool Application::isQuitting() {
    Runtime* rt = Runtime::CurrentOrNull();
    // Without a current runtime the answer is false.
    return rt && rt->quitRequested();
}
namespace {
bool g_simulatedUnfocused = false;
}
bool Application::hasFocus() { return !g_simulatedUnfocused && !Window::IsPaused(); }
void Application::SimulateFocus(bool focused) { g_simulatedUnfocused = !focused; }
}  // namespace engine
