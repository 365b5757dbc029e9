#pragma once
// One time window on fixed-step time: a cooldown (when the next action may start) and a duration (when the
// window is over). It reads the start time of the latest physics step, so every query made during one step,
// and in the frames between two steps, agrees with the others.
#include "engine/data/Reflection.h"

namespace Common {

struct FixedStopwatch {
    float cooldown = 0;  ///< seconds after the split at which the stopwatch is ready again
    float duration = 0;  ///< seconds after the split at which the window is over

    FixedStopwatch() = default;
    /// Cooldown first, then duration (seconds); the start time stays at 0 (the start of the process).
    FixedStopwatch(float cooldownTime, float durationTime) : cooldown(cooldownTime), duration(durationTime) {}

    /// The window is over: elapsed > duration, strictly. Allocation-free; safe in physics callbacks.
    bool IsFinished() const { return Elapsed() > duration; }
    /// The cooldown has passed: elapsed > cooldown, strictly.
    bool IsReady() const { return Elapsed() > cooldown; }
    /// Elapsed / duration clamped to 0..1 (a zero duration reads 1 once any time passed, 0 before).
    float Completion() const;
    /// Starts a new window now.
    void Split();
    /// Puts the stopwatch in the long-finished state: finished and ready for any non-negative limits.
    void Reset();

    /// Fixed-step seconds of game time since the split.
    float Elapsed() const;
    float timestamp() const { return _timestamp; }

private:
    float _timestamp = 0;  // fixed-step time at which the current window started
    REFLECT_TYPE(FixedStopwatch)
};

}  // namespace Common
