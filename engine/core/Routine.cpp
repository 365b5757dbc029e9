#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace detail {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;  // the sanitizer is to see every frame's use after its end
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif
#else
constexpr bool kRecycleFrames = true;
#endif
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;    // frames up to 2 KiB are kept; larger ones are rare
constexpr std::size_t kFramesPerClass = 64;  // more than that many ended at once are freed

struct FrameLists {
    std::array<std::vector<void*>, kFrameClasses> free;
    ~FrameLists();
};
thread_local bool t_framesGone = false;  // trivially destroyed, so still readable after FrameLists' end
thread_local FrameLists t_frames;
FrameLists::~FrameLists() {
    t_framesGone = true;
    for (auto& list : free)
        for (void* f : list) ::operator delete(f);
}

// 0 for a size too large to keep, else the class whose blocks hold it.
std::size_t ClassOf(std::size_t size) {
    const std::size_t c = (size + kFrameGrain - 1) / kFrameGrain;
    return c < kFrameClasses ? c : 0;
}
}  // namespace

void* TakeRoutineFrame(std::size_t size) {
    const std::size_t c = kRecycleFrames && !t_framesGone ? ClassOf(size) : 0;
    if (c == 0) return ::operator new(size);
    std::vector<void*>& list = t_frames.free[c];
    if (list.empty()) return ::operator new(c* kFrameGrain);
    void* f = list.back();
    list.pop_back();
    return f;
}

void GiveRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = kRecycleFrames && !t_framesGone ? ClassOf(size) : 0;
    if (c != 0 && t_frames.free[c].size() < kFramesPerClass) {
        try {
            t_frames.free[c].push_back(frame);
            return;
        } catch (...) {  // no room to keep it: free it below
        }
    }
    ::operator delete(frame);
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.predicate = std::move(predicate);
    p.stamp = kind == WaitKind::FixedStep ? Time::fixedStepCount() : Time::frameCount();
    if (kind == WaitKind::GameSeconds) p.until = Time::time() + seconds;
    if (kind == WaitKind::RealSeconds) p.until = Time::unscaledTime() + seconds;
}
}  // namespace detail

detail::WaitAwaiter WaitForSeconds(float s) { return {WaitKind::GameSeconds, s, {}}; }
detail::WaitAwaiter WaitForRealSeconds(float s) { return {WaitKind::RealSeconds, s, {}}; }
detail::WaitAwaiter NextFrame() { return {WaitKind::Frame, 0, {}}; }
detail::WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }
namespace {
bool Running(RoutineId id) {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt && rt->IsRoutineRunning(id);
}
}  // namespace

bool detail::RoutineWaitAwaiter::await_ready() const noexcept { return !Running(id); }

detail::RoutineWaitAwaiter WaitForRoutine(RoutineId id) {
    return {id, WaitUntil([id] { return !Running(id); })};
}

}  // namespace engine
