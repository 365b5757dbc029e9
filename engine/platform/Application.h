#pragma once
// Application-level calls gameplay makes: quitting the game.
namespace engine {
struct Application {
    /// Ends the run after the current frame (the window closes; a headless run stops early).
    static void Quit();
    static bool isQuitting();
};
}  // namespace engine
