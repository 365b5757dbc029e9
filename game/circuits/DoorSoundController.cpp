/*
 * Plays one of two indexed clips on the assigned audio player, through operations registered by
 * name. The player's clips must keep the order of the two indices; with no player set, both calls
 * are silent.
 */
#include "game/circuits/DoorSoundController.h"

#include "game/audio/RandomAudioPlayer.h"

REGISTER_COMPONENT(DoorSoundController)
void DoorSoundController::Reflect(engine::TypeBuilder<DoorSoundController>& t) {
    t.Field("doorSoundSource", &DoorSoundController::doorSoundSource);
    t.Operation("PlayDoorOpenSound", &DoorSoundController::PlayDoorOpenSound);
    t.Operation("PlayDoorCloseSound", &DoorSoundController::PlayDoorCloseSound);
}

void DoorSoundController::PlayDoorOpenSound() {
    if (RandomAudioPlayer* p = doorSoundSource.get()) p->PlayIndexedSound(kOpenSound);
}

void DoorSoundController::PlayDoorCloseSound() {
    if (RandomAudioPlayer* p = doorSoundSource.get()) p->PlayIndexedSound(kCloseSound);
}
