#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
void Application::Quit() {
    Log::Info("Application quit requested");
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RequestQuit();
}
bool Application::isQuitting() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt && rt->quitRequested();
}
}  // namespace engine
