// The window pauses the game while it is not in front, and reports its size to Screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Window.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before the video subsystem starts, since the driver is chosen
        // then. The dummy driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // The screen size is static state that a test's window changes, so it is put back for whatever
    // runs next in this process.
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Hands the event straight to the engine instead of SDL's queue, so its effect can be checked
    // on return. The window's own id is filled in because events for another id are ignored.
    static void Send(engine::Window& w, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(w.sdl());
        engine::SdlEvents::Dispatch(e);
    }
    static void SendType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        engine::SdlEvents::Dispatch(e);
    }
};

// Each cause of a pause is undone before the next one is sent, so every check sees one cause
// alone.
TEST_F(WindowTest, PausesWhileUnfocusedMinimisedOrInTheBackground) {
    engine::Window w("test", 640, 360);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(engine::Window::Main(), &w);
    EXPECT_EQ(engine::Screen::width(), 640);
    EXPECT_EQ(engine::Screen::height(), 360);
    EXPECT_FALSE(engine::Window::IsPaused());
    Send(w, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(engine::Window::IsPaused());
    Send(w, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine::Window::IsPaused());
    Send(w, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(engine::Window::IsPaused());
    Send(w, SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(engine::Window::IsPaused());
    SendType(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(engine::Window::IsPaused());
    SendType(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(engine::Window::IsPaused());
}

TEST_F(WindowTest, EventsOfAnotherWindowAreIgnoredAndClosingUnpauses) {
    {
        engine::Window w("test", 320, 200);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        // An id that is not this window's: the same focus loss that pauses below must do nothing
        // here.
        e.window.windowID = SDL_GetWindowID(w.sdl()) + 100;
        engine::SdlEvents::Dispatch(e);
        EXPECT_FALSE(engine::Window::IsPaused());
        // The window is left paused on purpose as it goes out of scope; otherwise the last check
        // would pass without closing having cleared anything.
        Send(w, SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_TRUE(engine::Window::IsPaused());
    }
    EXPECT_EQ(engine::Window::Main(), nullptr);
    EXPECT_FALSE(engine::Window::IsPaused()) << "no window, nothing to pause for";
}

}  // namespace
