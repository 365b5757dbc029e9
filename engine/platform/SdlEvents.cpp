/*
 * Keeps an ordered list of listeners with ids and hands every polled SDL event to them.
 */
#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {
struct Slot {
    int id;
    SdlEvents::Listener fn;
};
std::vector<Slot>& Listeners() {
    static std::vector<Slot> l;
    return l;
}
// Ids start at 1, so Window can use 0 for "not listening".
int g_next = 1;
}  // namespace

int SdlEvents::Listen(Listener l) {
    Listeners().push_back({g_next, std::move(l)});
    return g_next++;
}

void SdlEvents::Remove(int id) {
    std::erase_if(Listeners(), [id](const Slot& s) { return s.id == id; });
}

void SdlEvents::Dispatch(const SDL_Event& e) {
    // Iterating a copy keeps the loop valid when a listener adds or removes entries; such changes
    // count from the next dispatch.
    auto copy = Listeners();
    for (auto& s : copy) s.fn(e);
}

bool SdlEvents::Pump() {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keepRunning = false;
        Dispatch(e);
    }
    return keepRunning;
}

}  // namespace engine
