#pragma once
// The shield brute's voice: its strike and break animations call these two operations as clip events.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class RandomAudioPlayer;

class SpecialEnemySoundController : public engine::Behaviour {
public:
    engine::Ref<RandomAudioPlayer> enemyAttackSoundSource;  ///< optional; the strike
    engine::Ref<RandomAudioPlayer> enemyBreakSoundSource;   ///< optional; the shield breaking

    void OnPlayAttackSound();
    void OnPlayBreakSound();

    REFLECT_TYPE(SpecialEnemySoundController)
};
