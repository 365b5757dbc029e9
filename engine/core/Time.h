#pragma once
// The clocks. All in seconds. Written only by the runtime's main loop.

namespace engine {

struct Time {
    static inline float time = 0;               ///< scaled game time since the start
    static inline float deltaTime = 0;          ///< scaled frame time (inside FixedUpdate: fixedDeltaTime)
    static inline float unscaledTime = 0;       ///< real time since the start
    static inline float unscaledDeltaTime = 0;  ///< real frame time
    static inline float fixedTime = 0;          ///< start time of the latest physics step
    static inline float fixedDeltaTime = 1.f / 60.f;
    static inline float timeScale = 1;          ///< 0 pauses every scaled clock
    static inline int frameCount = 0;
    static inline long fixedStepCount = 0;  ///< fixed steps run so far
    static inline bool inFixedStep = false;
    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
        timeScale = 1;
        frameCount = 0;
        fixedStepCount = 0;
        fixedDeltaTime = 1.f / 60.f;
        inFixedStep = false;
    }
};

}  // namespace engine
