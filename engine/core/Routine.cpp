#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {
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
