#pragma once
// The one SDL event pump. The app calls Pump() once per frame before Runtime::Frame; the window, input and
// UI layers listen here instead of polling SDL themselves, so no event is eaten by the wrong layer.
#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

class SdlEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    /// Adds a listener; returns an id for Remove. Listeners run in the order added.
    static int Listen(Listener l);
    static void Remove(int id);
    /// Polls every pending SDL event and hands each to all listeners. Returns false on SDL_QUIT.
    static bool Pump();
    /// Hands one event to the listeners (tests and synthetic events).
    static void Dispatch(const SDL_Event& e);
};

}  // namespace engine
