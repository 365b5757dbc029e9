#pragma once
// Hooks that scene-bound events (buttons, timelines, animation events) call at the end of a transition
// scene or a cut-scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
}

class TransitionSceneManager : public engine::Behaviour {
public:
    static constexpr float kMusicFade = 0.5f;  ///< seconds
    /// Next level, then the background music fades out.
    void LoadNextLevel();
    REFLECT_TYPE(TransitionSceneManager)
};

class CutSceneManager : public engine::Behaviour {
public:
    void SetAnimatorTrigger(const std::string& name);
    void CutSceneFinished();
    void Awake() override;

private:
    engine::Ref<engine::AnimationController> _animator;
    REFLECT_TYPE(CutSceneManager)
};
