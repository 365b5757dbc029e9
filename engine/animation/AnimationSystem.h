#pragma once
// AnimationSystem: advances every enabled animation controller and frame animation once per frame, after
// Update and the frame's routines, by scaled frame time (Time::deltaTime()). Components join while enabled
// and active; one that leaves during the walk (an event disabled it) is skipped, one that joins waits for
// the next frame.
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class AnimationController;
class FrameAnimation;

class AnimationSystem : public System {
public:
    void AfterUpdate() override;
    int Order() const override { return 0; }

    void Add(AnimationController* c);
    void Remove(AnimationController* c);
    void Add(FrameAnimation* f);
    void Remove(FrameAnimation* f);
    /// Advances everything by dt seconds (AfterUpdate passes Time::deltaTime()).
    void Advance(float dt);

    size_t controllerCount() const;
    size_t frameAnimationCount() const;

private:
    template <class T> static void Append(std::vector<T*>& list, T* item);
    template <class T> void Drop(std::vector<T*>& list, T* item);
    template <class T> static void Compact(std::vector<T*>& list);
    std::vector<AnimationController*> controllers_;
    std::vector<FrameAnimation*> frames_;
    int walking_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
