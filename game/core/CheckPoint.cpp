/*
 * Records a checkpoint with the GameMaster when the hero first enters its trigger, and heals the
 * hero on every entry. The `player` reference set on entry and cleared on exit tells Update
 * whether to keep the hint in step with the dialog state. After a restart, Start asks the
 * GameMaster whether this position was already taken and lights the checkpoint again without its
 * sound.
 */
#include "game/core/CheckPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMaster.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/TouchUIController.h"

using namespace engine;

REGISTER_COMPONENT(CheckPoint)
void CheckPoint::Reflect(TypeBuilder<CheckPoint>& t) {
    t.Field("isActive", &CheckPoint::isActive);
    t.Field("screenObject", &CheckPoint::screenObject);
    t.Field("dialogHint", &CheckPoint::dialogHint);
    t.Field("activateSound", &CheckPoint::activateSound);
    t.Private("player", &CheckPoint::player);
}

void CheckPoint::OnTriggerEnter(Collider& other) {
    SceneObject& obj = other.sceneObject();
    if (!obj.CompareTag("Player")) return;
    if (!isActive) {
        if (GameMaster* gm = GameMaster::instance()) {
            gm->hasCheckPointPosition = true;
            // Start later looks the checkpoint up by this same position, so the object must stand
            // in the same place when the scene is loaded again.
            gm->lastCheckPointPosition = transform().position().xy();
            gm->NoteCheckPointTaken(gm->lastCheckPointPosition);
        }
        isActive = true;
        if (screenObject) screenObject->SetActive(true);
        // A plain source: a checkpoint must not draw from the seeded rolls of the level.
        if (engine::AudioSource* sound = activateSound.get()) sound->PlayOneShot(sound->clip);
    }
    ShowHint(true);
    player = obj.GetComponentInParent<Player::PlayerController>(true);
    if (auto* health = obj.GetComponentInParent<Player::PlayerHealth>(true)) health->Heal(health->maxHealth);
}

void CheckPoint::Start() {
    // Back after a restart: lit and quiet, as the player left it.
    GameMaster* gm = GameMaster::instance();
    if (isActive || !gm || !gm->CheckPointTaken(transform().position().xy())) return;
    isActive = true;
    if (screenObject) screenObject->SetActive(true);
}

void CheckPoint::OnTriggerExit(Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    ShowHint(false);
    player = nullptr;
}

void CheckPoint::Update() {
    // The touch button is shared, so a checkpoint without the hero must leave it alone or it would
    // hide the hint of another.
    if (player) ShowHint(!player->onDialog);
}

void CheckPoint::ShowHint(bool show) {
    if (dialogHint) dialogHint->SetActive(show);
    if (TouchUIController* touch = TouchUIController::instance()) touch->SetInteractionButton(show);
}
