#pragma once
// DoorSoundController: the door's opening and closing sounds, for its animation events to call.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class RandomAudioPlayer;

class DoorSoundController : public engine::Behaviour {
public:
    static constexpr int kOpenSound = 0, kCloseSound = 1;
    engine::Ref<RandomAudioPlayer> doorSoundSource;  ///< clip 0 opens, clip 1 closes

    void PlayDoorOpenSound();
    void PlayDoorCloseSound();

    REFLECT_TYPE(DoorSoundController)
};
