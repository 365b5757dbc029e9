/*
 * Hands the scripts of one trigger area to the dialog box, one per activation. Entry either starts
 * a dialog at once or arms the trigger, which subscribes ActiveDialog to that hero's
 * OnInteraction; leaving or being disabled disarms it. ActiveDialog checks the box and the script
 * index before it changes anything, so a refused activation uses up no script. The box reads its
 * script when it is switched on, so the script has to be set before the panel is activated.
 */
#include "game/dialog/DialogSetter.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/TextAsset.h"
#include "engine/physics/Collider.h"
#include "game/dialog/DialogSystem.h"
#include "game/player/PlayerController.h"
#include "game/ui/TouchUIController.h"

using namespace engine;

REGISTER_COMPONENT(DialogSetter)
void DialogSetter::Reflect(TypeBuilder<DialogSetter>& t) {
    t.Field("DialogPanel", &DialogSetter::DialogPanel);
    t.Field("onlyOnce", &DialogSetter::onlyOnce);
    t.Field("textFile", &DialogSetter::textFile);
    t.Field("needInteraction", &DialogSetter::needInteraction);
    t.Field("textFileCount", &DialogSetter::textFileCount);
    t.Private("playerController", &DialogSetter::playerController);
    t.Field("interactionHint", &DialogSetter::interactionHint);
    t.Private("_armed", &DialogSetter::_armed);
    t.Operation("ActiveDialog", &DialogSetter::ActiveDialog);
    t.Operation("RemoteActiveDialog", &DialogSetter::RemoteActiveDialog);
}

void DialogSetter::Awake() {
    // A level has one dialog box; a setter placed from a template finds it without wiring.
    if (!DialogPanel)
        if (auto* box = runtime().FindObjectOfType<DialogSystem>(true)) DialogPanel = &box->sceneObject();
}

void DialogSetter::OnTriggerEnter(Collider& other) {
    auto* hero = other.sceneObject().GetComponent<Player::PlayerController>();
    if (!hero) return;
    if (needInteraction) Arm(hero);
    playerController = hero;
    if (!needInteraction) ActiveDialog();
}

void DialogSetter::OnTriggerExit(Collider& other) {
    auto* hero = other.sceneObject().GetComponent<Player::PlayerController>();
    if (!hero || !needInteraction) return;
    // Done for whichever hero leaves, while the prompt goes only when it is the one remembered in
    // playerController.
    hero->OnInteraction.Unsubscribe(this, &DialogSetter::ActiveDialog);
    if (hero == playerController.get()) Disarm();
}

void DialogSetter::Arm(Player::PlayerController* hero) {
    // Once per hero, however many of its colliders come in.
    hero->OnInteraction.Unsubscribe(this, &DialogSetter::ActiveDialog);
    hero->OnInteraction.Subscribe(this, &DialogSetter::ActiveDialog);
    _armed = true;
    ShowPrompt(!hero->onDialog);
}

void DialogSetter::Disarm() {
    if (playerController) playerController->OnInteraction.Unsubscribe(this, &DialogSetter::ActiveDialog);
    _armed = false;
    ShowPrompt(false);
}

void DialogSetter::ShowPrompt(bool show) {
    // Update can call this every frame, so only a change goes through. It also keeps a trigger
    // that shows no prompt from switching off the shared touch button while another trigger has it
    // on.
    if (show == _prompting) return;
    _prompting = show;
    if (interactionHint) interactionHint->SetActive(show);
    if (TouchUIController* touch = TouchUIController::instance()) touch->SetInteractionButton(show);
}

void DialogSetter::Update() {
    // No prompt while a dialog holds the hero; it comes back when the dialog ends and the hero is still here.
    if (_armed && playerController) ShowPrompt(!playerController->onDialog);
}

void DialogSetter::OnDisable() {
    // Otherwise the hero would keep a subscription to a trigger that is switched off, and the
    // prompt would stay up.
    if (_armed) Disarm();
}

void DialogSetter::ActiveDialog() {
    if (!DialogPanel) {
        Log::Error("DialogSetter: no DialogPanel to show the dialog on");
        return;
    }
    auto* box = DialogPanel->GetComponent<DialogSystem>();
    if (!box) {
        Log::Error("DialogSetter: the DialogPanel carries no DialogSystem");
        return;
    }
    if (textFile.empty() || textFileCount < 0 || textFileCount >= static_cast<int>(textFile.size())) {
        Log::Warning("DialogSetter: no script " + std::to_string(textFileCount) + " among its " +
                     std::to_string(textFile.size()) + " scripts");
        return;
    }
    if (DialogPanel->activeInHierarchy()) {
        Log::Info("DialogSetter: a dialog is already running; this one waits for another visit");
        return;
    }
    box->textFile = textFile[static_cast<size_t>(textFileCount)];
    // With three scripts the index runs 0, 1, 2 and then stays at 2. It moves on before the panel
    // opens, because a script without words ends inside SetActive and its end listeners may come
    // straight back here for the next one.
    textFileCount = std::min(textFileCount + 1, static_cast<int>(textFile.size()) - 1);
    DialogPanel->SetActive(true);
    // A script that had nothing to show ended at once; holding the hero then would hold it for good.
    if (playerController && box->isRunning()) playerController->onDialog = true;
    if (onlyOnce) {
        if (_armed) Disarm();
        sceneObject().SetActive(false);
        Destroy(this);
    }
}

void DialogSetter::RemoteActiveDialog() {
    auto* hero = runtime().FindObjectOfType<Player::PlayerController>();
    if (!hero) {
        Log::Error("Player not found");
        return;
    }
    // This does not arm the trigger; the hero is remembered so that ActiveDialog can mark it as
    // held by the dialog.
    playerController = hero;
    ActiveDialog();
}
