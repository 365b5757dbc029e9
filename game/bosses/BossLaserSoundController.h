#pragma once
// A laser's hum: enabling the laser object starts `loopClip` looping, disabling it plays `outroClip` once.
// The audio source belongs on an object that stays active (the boss's sound object), or the outro would be
// cut off with the laser.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class BossLaserSoundController : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> outroClip;
    std::shared_ptr<engine::AudioClip> loopClip;

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayOn(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    REFLECT_TYPE(BossLaserSoundController)
};
