#pragma once
// Plays the AudioSource on its own object once, `delay` seconds of game time after it starts. Used for
// sound objects that must outlive what made them (a mine's repeated blasts after the mine is gone).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

class DelayedAudioPlay : public engine::Behaviour {
public:
    float delay = 0;  ///< seconds of game time before the play

    void Start() override;

private:
    engine::Routine PlayLater();

    REFLECT_TYPE(DelayedAudioPlay)
};
