/*
 * Passes two named operations on to the matching RandomAudioPlayer, and stays silent when that
 * source is not set.
 */
#include "game/enemies/SpecialEnemySoundController.h"

#include "game/audio/RandomAudioPlayer.h"

REGISTER_COMPONENT(SpecialEnemySoundController)
void SpecialEnemySoundController::Reflect(engine::TypeBuilder<SpecialEnemySoundController>& t) {
    t.Field("enemyAttackSoundSource", &SpecialEnemySoundController::enemyAttackSoundSource);
    t.Field("enemyBreakSoundSource", &SpecialEnemySoundController::enemyBreakSoundSource);
    // Clip events reach these operations by name, so renaming one here means changing the
    // animation data as well.
    t.Operation("OnPlayAttackSound", &SpecialEnemySoundController::OnPlayAttackSound);
    t.Operation("OnPlayBreakSound", &SpecialEnemySoundController::OnPlayBreakSound);
}

void SpecialEnemySoundController::OnPlayAttackSound() {
    if (RandomAudioPlayer* player = enemyAttackSoundSource.get()) player->PlayRandomSound();
}

void SpecialEnemySoundController::OnPlayBreakSound() {
    if (RandomAudioPlayer* player = enemyBreakSoundSource.get()) player->PlayRandomSound();
}
