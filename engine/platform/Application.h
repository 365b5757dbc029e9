#pragma once
// Application-level calls gameplay makes: quitting the game, and whether the player is looking at it.
namespace engine {
struct Application {
    /// Ends the run after the current frame (the window closes; a headless run stops early).
    static void Quit();
    static bool isQuitting();
    /// False while the window has lost focus, is minimised or the app is in the background (the main loop
    /// stops the clock and the sound then), or while a test says so.
    static bool hasFocus();
    /// Lets a test (or a tool) take the focus away and give it back; the window reports its own.
    static void SimulateFocus(bool focused);
};
}  // namespace engine
