#pragma once
// Window: the game's desktop or phone window. Resizable, any aspect ratio (the camera keeps the visible
// height; the width follows), F11 or Alt+Enter toggles fullscreen, and the game pauses while the window
// has lost focus or the app is in the background. Listens to SdlEvents; never polls SDL itself.
#include <string>

#include "engine/core/Event.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Window {
public:
    /// Opens a window of `width` x `height` pixels; check ok(). Needs SDL's video subsystem started.
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return window_ != nullptr; }
    SDL_Window* sdl() const { return window_; }
    /// The window most recently opened and still open; null when headless.
    static Window* Main();
    /// True while the main window is unfocused, minimised or the app is in the background. The main loop
    /// reads it and stops the simulation clock.
    static bool IsPaused();

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    /// Raised with the new state after every switch that took, F11 and Alt+Enter included.
    static inline Event<bool> fullscreenChanged;
    /// Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    /// Window, app and key events (the SdlEvents listener calls it).
    void HandleEvent(const SDL_Event& e);

private:
    void UpdateSize();
    SDL_Window* window_ = nullptr;
    Window* previous_ = nullptr;
    int listener_ = 0;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool background_ = false;
};

}  // namespace engine
