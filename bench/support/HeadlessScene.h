#pragma once
// HeadlessScene: a scene loaded headless the way the game loads it, on seed 1 with the project's settings,
// for a benchmark to run frames of. Logs and leaves `loaded()` false when the scene cannot be found.
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace bench {

class HeadlessScene {
public:
    explicit HeadlessScene(const std::string& scene);
    bool loaded() const { return loaded_; }
    /// Runs `frames` whole frames at the fixed step.
    void Frames(int frames);
    engine::Runtime& runtime() { return *rt_; }

private:
    std::unique_ptr<engine::Runtime> rt_;
    bool loaded_ = false;
};

}  // namespace bench
