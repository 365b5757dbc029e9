/*
 * Plays a list of scripts one after another on a single dialog box, with textFileCount as the only
 * position in the list. Start begins the first script; each OnFinishDialog either starts the next
 * one or leaves the scene. Input reaches the box only while its object is switched on. The exits
 * for a missing box, a missing script and the end of the list all go through MoveOn, which acts
 * once.
 */
#include "game/core/IntroManager.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TextAsset.h"
#include "engine/ui/Image.h"
#include "game/core/GameMaster.h"
#include "game/dialog/DialogSystem.h"

using namespace engine;

REGISTER_COMPONENT(IntroManager)
void IntroManager::Reflect(TypeBuilder<IntroManager>& t) {
    t.Field("dialogSystem", &IntroManager::dialogSystem);
    t.Field("faceImage", &IntroManager::faceImage);
    t.Field("textFile", &IntroManager::textFile);
    t.Field("textFileCount", &IntroManager::textFileCount);
    t.Operation("ActiveDialog", &IntroManager::ActiveDialog);
    t.Operation("OnAttack_Zero", &IntroManager::OnAttack_Zero);
    t.Operation("OnAttack_One", &IntroManager::OnAttack_One);
    t.Operation("OnJump", &IntroManager::OnJump);
    t.Operation("OnUIStart", &IntroManager::OnUIStart);
    t.Operation("OnFinishDialog", &IntroManager::OnFinishDialog);
}

void IntroManager::Awake() {
    // The first script has no speaker to show; the portrait comes with the second.
    if (textFileCount == 0 && faceImage) faceImage->sceneObject().SetActive(false);
}

void IntroManager::Start() { ActiveDialog(); }

void IntroManager::ActiveDialog() {
    // With nothing to play the player would wait on an empty screen for good: the game goes on instead.
    if (!dialogSystem) {
        Log::Error("IntroManager: no dialog box to play the tutorial on");
        MoveOn();
        return;
    }
    // The index is checked before the entry is read, and an empty entry counts as missing: it ends
    // the intro even if later scripts exist.
    if (textFileCount < 0 || textFileCount >= static_cast<int>(textFile.size()) ||
        !textFile[static_cast<size_t>(textFileCount)]) {
        Log::Warning("IntroManager: no tutorial script " + std::to_string(textFileCount) + " among its " +
                     std::to_string(textFile.size()));
        MoveOn();
        return;
    }
    // The music is silenced at once and then brought back over kMusicSwell seconds. Without a
    // player the dialog runs all the same.
    if (MusicPlayer* music = MusicPlayer::instance()) {
        music->Play();
        music->Mute(0);
        music->Unmute(kMusicSwell);
    }
    dialogSystem->textFile = textFile[static_cast<size_t>(textFileCount)];
    // Counted before the box restarts, so by the time OnFinishDialog runs this is the number of
    // scripts started.
    ++textFileCount;
    SceneObject& box = dialogSystem->sceneObject();
    // The script is assigned first; switching off and on then makes a real activation even when
    // the box was already showing.
    box.SetActive(false);
    box.SetActive(true);
}

void IntroManager::Confirm(InputValue value) {
    // The release of a button is ignored here, while OnUIStart passes both press and release on,
    // since it needs to know when the hold ends.
    if (value.isPressed() && dialogSystem && dialogSystem->sceneObject().activeSelf()) dialogSystem->OnConfirm();
}

void IntroManager::OnUIStart(InputValue value) {
    if (dialogSystem && dialogSystem->sceneObject().activeSelf()) dialogSystem->OnUIStart(value);
}

void IntroManager::OnFinishDialog() {
    // With two scripts the count is 1 after the first, which plays the second, and 2 after that,
    // which leaves.
    if (textFileCount >= static_cast<int>(textFile.size())) {
        Log::Info("finish");
        MoveOn();
        return;
    }
    Log::Info("Finish Dialog: " + std::to_string(textFileCount));
    if (textFileCount == 1 && faceImage) faceImage->sceneObject().SetActive(true);
    ActiveDialog();
}

void IntroManager::MoveOn() {
    if (_movedOn) return;
    // Set before the game master is looked up, so a repeated finish neither skips a level nor
    // repeats the warning.
    _movedOn = true;
    if (GameMaster* gm = GameMaster::instance()) gm->LoadNextLevel();
    else Log::Warning("IntroManager: this scene has no GameMaster");
}
