/*
 * Keeps two lists of raw pointers, controllers and frame animations, and advances the entries of
 * both by dt, controllers first. Each item stores its own list position in systemIndex_, so
 * removal needs no search. Removal during a walk just nulls the slot, and the lists close up once
 * the outermost walk ends.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimationController.h"
#include "engine/animation/FrameAnimation.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = RegisterSystem([](Runtime&) { return std::make_unique<AnimationSystem>(); });

}  // namespace

template <class T> void AnimationSystem::Append(std::vector<T*>& list, T* item) {
    // An index of 0 or more means already listed, so adding an item twice does not list it twice.
    if (item->systemIndex_ >= 0) return;
    item->systemIndex_ = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T> void AnimationSystem::Drop(std::vector<T*>& list, T* item) {
    if (item->systemIndex_ < 0 || static_cast<size_t>(item->systemIndex_) >= list.size()) return;
    list[static_cast<size_t>(item->systemIndex_)] = nullptr;
    item->systemIndex_ = -1;
    // Erasing now would shift entries under the running loop, so the cleanup is left to the end of
    // Advance.
    if (walking_) dirty_ = true;
    else Compact(list);
}

template <class T> void AnimationSystem::Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
    // Entries after an erased slot moved down, so Drop needs fresh indices: [a, null, c] becomes
    // [a, c] and c goes from 2 to 1.
    for (size_t i = 0; i < list.size(); ++i) list[i]->systemIndex_ = static_cast<int>(i);
}

void AnimationSystem::Add(AnimationController* c) { Append(controllers_, c); }
void AnimationSystem::Add(FrameAnimation* f) { Append(frames_, f); }
void AnimationSystem::Remove(AnimationController* c) { Drop(controllers_, c); }
void AnimationSystem::Remove(FrameAnimation* f) { Drop(frames_, f); }

void AnimationSystem::AfterUpdate() { Advance(Time::deltaTime()); }

void AnimationSystem::Advance(float dt) {
    ++walking_;
    // Indexing rather than iterators survives a push_back that reallocates the list mid-walk.
    for (size_t i = 0, n = controllers_.size(); i < n; ++i)
        if (AnimationController* c = controllers_[i]) Guard::RunFor(c, [&] { c->Advance(dt); });
    for (size_t i = 0, n = frames_.size(); i < n; ++i)
        if (FrameAnimation* f = frames_[i]) Guard::RunFor(f, [&] { f->Advance(dt); });
    if (--walking_ == 0 && dirty_) {
        dirty_ = false;
        Compact(controllers_);
        Compact(frames_);
    }
}

size_t AnimationSystem::controllerCount() const {
    return static_cast<size_t>(
        std::count_if(controllers_.begin(), controllers_.end(), [](auto* c) { return c != nullptr; }));
}
size_t AnimationSystem::frameAnimationCount() const {
    return static_cast<size_t>(std::count_if(frames_.begin(), frames_.end(), [](auto* f) { return f != nullptr; }));
}

}  // namespace engine
