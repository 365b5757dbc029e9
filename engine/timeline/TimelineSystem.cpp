/*
 * Advances the registered players once per frame. Each player stores its own index in the list, so
 * Remove needs no search. Removing during a walk leaves a null slot, and the list is closed up
 * only when the outermost walk ends, which keeps the running loop's indexes valid.
 */
#include "engine/timeline/TimelineSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/timeline/TimelinePlayer.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = RegisterSystem([](Runtime&) { return std::make_unique<TimelineSystem>(); });
}  // namespace

void TimelineSystem::Add(TimelinePlayer* p) {
    if (p->systemIndex_ >= 0) return;
    p->systemIndex_ = static_cast<int>(players_.size());
    players_.push_back(p);
}

void TimelineSystem::Remove(TimelinePlayer* p) {
    if (p->systemIndex_ < 0 || static_cast<size_t>(p->systemIndex_) >= players_.size()) return;
    players_[static_cast<size_t>(p->systemIndex_)] = nullptr;
    p->systemIndex_ = -1;
    if (walking_) dirty_ = true;
    else Compact();
}

void TimelineSystem::Compact() {
    std::erase(players_, nullptr);
    for (size_t i = 0; i < players_.size(); ++i) players_[i]->systemIndex_ = static_cast<int>(i);
}

void TimelineSystem::AfterUpdate() { Advance(Time::deltaTime()); }

void TimelineSystem::Advance(float dt) {
    ++walking_;
    // The count is taken up front, so a player added by a cue waits for the next advance.
    for (size_t i = 0, n = players_.size(); i < n; ++i) {
        TimelinePlayer* p = players_[i];
        if (!p) continue;
        try {
            p->Advance(dt);
        } catch (const std::exception& e) {
            Log::Error(Runtime::Describe(p) + ": " + e.what());
        }
    }
    if (--walking_ == 0 && dirty_) {
        dirty_ = false;
        Compact();
    }
}

}  // namespace engine
