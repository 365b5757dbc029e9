/*
 * Takes the player from the warning panel to a request for a level, and back again if that level
 * cannot be opened. Closing the panel starts the music and a delayed button selection; a click on
 * start or continue then hands over to GameMaster. Both click handlers share isStarted as a latch:
 * while it is set neither asks for a level again, and a reported load failure clears it. The hint
 * text serves twice, first for the delayed control hint and then for the failure message.
 */
#include "game/core/TitleSceneManager.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/core/GameMaster.h"
#include "game/ui/TextFade.h"

using namespace engine;

REGISTER_COMPONENT(TitleSceneManager)
void TitleSceneManager::Reflect(TypeBuilder<TitleSceneManager>& t) {
    t.Field("WarningPanel", &TitleSceneManager::WarningPanel);
    t.Field("controlHint", &TitleSceneManager::controlHint);
    t.Field("startButton", &TitleSceneManager::startButton);
    t.Field("continueButton", &TitleSceneManager::continueButton);
    t.Field("isStarted", &TitleSceneManager::isStarted);
    t.Operation("OnUIStart", &TitleSceneManager::OnUIStart);
    t.Operation("ActiveDialog", &TitleSceneManager::ActiveDialog);
    t.Operation("GameStart", &TitleSceneManager::GameStart);
    t.Operation("QuitGame", &TitleSceneManager::QuitGame);
    t.Operation("ContinueGame", &TitleSceneManager::ContinueGame);
}

void TitleSceneManager::OnEnable() { runtime().sceneLoadFailed.Subscribe(this, &TitleSceneManager::OnSceneLoadFailed); }
void TitleSceneManager::OnDisable() {
    runtime().sceneLoadFailed.Unsubscribe(this, &TitleSceneManager::OnSceneLoadFailed);
}

// The next scene could not be built: START works again, and the player is told why nothing happened.
void TitleSceneManager::OnSceneLoadFailed(const Runtime::SceneInfo& scene, const std::string&) {
    // Without this, GameStart and ContinueGame would keep returning at their first check for the
    // rest of the scene.
    isStarted = false;
    if (startButton)
        if (auto* button = startButton->GetComponent<Button>()) button->interactable = true;
    if (controlHint) {
        // A hint fade still waiting or running could go on to change the colour of this same text,
        // so it is stopped before the message is written.
        StopAllRoutines();
        controlHint->text = "The scene " + scene.name + " could not be opened. See the log for why.";
        controlHint->color = Color{1, 0.45f, 0.5f, 1};
    }
    if (MusicPlayer* music = MusicPlayer::instance()) music->Unmute(kMusicFadeOut);
}

void TitleSceneManager::Start() {
    // Hidden from the first frame, not only once the wait is over, so it never shows and then vanishes.
    if (controlHint) controlHint->color = Color{1, 1, 1, 0};
    StartRoutine(FadeInText(controlHint, kHintWait, kHintFade));
    ShowContinue();
}

void TitleSceneManager::ShowContinue() {
    if (!continueButton) return;
    // A negative level means there is nothing to go back to; level 0 is offered.
    bool offered = GameMaster::ContinueLevel() >= 0;
    continueButton->SetActive(offered);
    if (!offered || !startButton) return;
    // Side by side: START to the left, CONTINUE to the right, both over QUIT.
    auto* start = startButton->GetComponent<UIRect>();
    auto* cont = continueButton->GetComponent<UIRect>();
    if (start && cont) {
        // Half the distance between the two centres. With a start button 160 wide and the gap of
        // 14 this is 80 + 7 = 87, so the centres end up 174 apart, which leaves 14 between two
        // buttons of equal width. Continue is placed first because it needs start's x from before
        // the shift.
        float half = start->sizeDelta.x * 0.5f + kContinueGap * 0.5f;
        cont->anchoredPosition = {start->anchoredPosition.x + half, start->anchoredPosition.y};
        start->anchoredPosition.x -= half;
    }
    if (auto* b = startButton->GetComponent<Button>()) b->selectOnRight = continueButton;
    if (auto* b = continueButton->GetComponent<Button>()) b->selectOnLeft = startButton;
}

void TitleSceneManager::OnUIStart(InputValue value) {
    if (value.isPressed() && WarningPanel && WarningPanel->activeSelf()) ActiveDialog();
}

void TitleSceneManager::ActiveDialog() {
    StartRoutine(SelectStart());
    if (WarningPanel) WarningPanel->SetActive(false);
    if (MusicPlayer* music = MusicPlayer::instance()) music->Play();
}

Routine TitleSceneManager::SelectStart() {
    co_await WaitForSeconds(kSelectDelay);
    EventSystem* events = GetSystem<EventSystem>();
    if (!events) co_return;
    events->ClearSelection();
    // A returning player most likely wants to go on: CONTINUE first when it is offered.
    if (continueButton && continueButton->activeSelf()) events->SetSelected(continueButton.get());
    else if (startButton) events->SetSelected(startButton.get());
    else Log::Warning("TitleSceneManager: no start button to select");
}

void TitleSceneManager::GameStart() {
    if (isStarted) return;
    isStarted = true;
    if (startButton)
        if (auto* button = startButton->GetComponent<Button>()) button->interactable = false;
    if (MusicPlayer* music = MusicPlayer::instance()) music->FadeTo(MusicChannel::Both, 0, kMusicFadeOut);
    if (GameMaster* gm = GameMaster::instance()) gm->LoadNextLevel();
    else Log::Warning("TitleSceneManager: this scene has no GameMaster");
}

void TitleSceneManager::ContinueGame() {
    if (isStarted) return;
    GameMaster* gm = GameMaster::instance();
    if (!gm) {
        Log::Warning("TitleSceneManager: this scene has no GameMaster");
        return;
    }
    // The latch is set only after GameMaster accepts, so a refusal leaves both buttons and the
    // music as they were and the player can still press start.
    if (!gm->ContinueGame()) return;
    isStarted = true;
    // Either button may be unset, so the pointer is tested before its Button is looked up.
    for (auto* b : {startButton.get(), continueButton.get()})
        if (auto* button = b ? b->GetComponent<Button>() : nullptr) button->interactable = false;
    if (MusicPlayer* music = MusicPlayer::instance()) music->FadeTo(MusicChannel::Both, 0, kMusicFadeOut);
}

void TitleSceneManager::QuitGame() {
    StartRoutine(Quit(kQuitDelay));
    Log::Info("Quit Game");
}

Routine TitleSceneManager::Quit(float waitTime) {
    co_await WaitForSeconds(waitTime);
    Application::Quit();
}
