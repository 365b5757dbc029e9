/*
 * Opens an SDL window, registers it as the main one and follows its state through an SdlEvents
 * listener. Events update the focus, minimised and background flags that IsPaused combines, and
 * size changes flow through UpdateSize into Screen. Fullscreen switches, from code or keys, all go
 * through SetFullscreen.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"

namespace engine {
namespace {
Window* g_main = nullptr;
}

Window::Window(const std::string& title, int width, int height) {
    // Pixel art stays crisp when scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        return;
    }
    // Remembers the window that was main before, so the destructor can hand the role back.
    previous_ = g_main;
    g_main = this;
    listener_ = SdlEvents::Listen([this](const SDL_Event& e) { HandleEvent(e); });
    UpdateSize();
}

Window::~Window() {
    // The listener captures this, so it must be gone before the object is. It is 0 when the window
    // failed to open.
    if (listener_) SdlEvents::Remove(listener_);
    if (g_main == this) g_main = previous_;
    if (window_) SDL_DestroyWindow(window_);
}

Window* Window::Main() { return g_main; }

bool Window::IsPaused() {
    const Window* w = g_main;
    // One flag is enough to pause: a window restored from minimised stays paused until it also has
    // focus.
    return w && (!w->focused_ || w->minimized_ || w->background_);
}

void Window::SetFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
        // On failure the stored state and size stay as they were and no event is raised.
        return;
    }
    const bool changed = fullscreen_ != on;
    fullscreen_ = on;
    UpdateSize();
    // Raised after UpdateSize, so handlers already read the new dimensions; asking for the current
    // mode again raises nothing.
    if (changed) fullscreenChanged.Invoke(on);
}

void Window::UpdateSize() {
    if (!window_) return;
    int w = 0, h = 0;
    // The renderer's output is in real pixels: a 1280x720 window on a display scaled by 2 can give
    // 2560x1440. Before a renderer exists, as in the constructor, the window size below stands in.
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            // Every listener receives events for all windows, so those of another window are
            // dropped here.
            if (window_ && e.window.windowID != SDL_GetWindowID(window_)) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: background_ = true; break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
        case SDL_KEYDOWN:
            // Holding the key down sends repeats, which would otherwise flip fullscreen back and
            // forth.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                 (e.key.keysym.mod & KMOD_ALT)))
                ToggleFullscreen();
            break;
        default: break;
    }
}

}  // namespace engine
