#pragma once
// The clocks, in seconds. Each Runtime keeps its own (Runtime::clock()) and only its frame writes them;
// Time reads the running runtime's, so gameplay code asks Time::deltaTime() wherever it runs.

namespace engine {

struct FrameClock {
    float time = 0;               ///< scaled game time since the start
    float deltaTime = 0;          ///< scaled frame time (inside FixedUpdate: fixedDeltaTime)
    float unscaledTime = 0;       ///< real time since the start
    float unscaledDeltaTime = 0;  ///< real frame time
    float fixedTime = 0;          ///< start time of the latest physics step
    float fixedDeltaTime = 1.f / 60.f;
    float timeScale = 1;  ///< 0 pauses every scaled clock
    int frameCount = 0;
    long fixedStepCount = 0;  ///< fixed steps run so far
    bool inFixedStep = false;
};

class Runtime;

struct Time {
    /// The running runtime's clocks; with no runtime running, clocks that stand at the start.
    static const FrameClock& clock() { return *running_; }

    static float time() { return clock().time; }
    static float deltaTime() { return clock().deltaTime; }
    static float unscaledTime() { return clock().unscaledTime; }
    static float unscaledDeltaTime() { return clock().unscaledDeltaTime; }
    static float fixedTime() { return clock().fixedTime; }
    static float fixedDeltaTime() { return clock().fixedDeltaTime; }
    static float timeScale() { return clock().timeScale; }
    static int frameCount() { return clock().frameCount; }
    static long fixedStepCount() { return clock().fixedStepCount; }
    static bool inFixedStep() { return clock().inFixedStep; }

    /// Scales the running runtime's game time (0 pauses); nothing happens when none runs.
    static void SetTimeScale(float scale);

private:
    // Read many times a frame, so kept at hand rather than asked of the runtime; the runtime that starts
    // or ends running points it at its own clocks.
    friend class Runtime;
    static inline const FrameClock kStopped{};
    static inline const FrameClock* running_ = &kStopped;
};

}  // namespace engine
