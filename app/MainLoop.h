#pragma once
// The windowed main loop. The desktop loops until the game ends; a browser page must get control back after
// every frame, so there the page's animation frames drive the same callback.
#include <functional>

namespace app {

/// Calls `frame` once a display frame until it returns false, then lets go of `frame` (and what it holds)
/// and calls `done`. On the desktop this returns after `done`; in the browser it returns at once and the
/// frames and `done` come later, so neither may refer to the caller's locals.
void RunMainLoop(std::function<bool()> frame, std::function<void()> done);

}  // namespace app
