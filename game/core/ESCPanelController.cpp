#include "game/core/ESCPanelController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "game/core/GameMaster.h"
#include "game/ui/BindingButton.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/TouchUIController.h"

using namespace engine;

REGISTER_COMPONENT(ESCPanelController)
void ESCPanelController::Reflect(TypeBuilder<ESCPanelController>& t) {
    t.Field("ESCPanel", &ESCPanelController::ESCPanel);
    t.Field("firstSelected", &ESCPanelController::firstSelected);
    t.Private("m_Scrollbar", &ESCPanelController::m_Scrollbar);
    t.Private("heroMapBeforePause", &ESCPanelController::heroMapBeforePause_);
    t.Operation("SetPaused", &ESCPanelController::SetPaused);
    t.Operation("RestartFromCheckPoint", &ESCPanelController::RestartFromCheckPoint);
    t.Operation("QuitToTitle", &ESCPanelController::QuitToTitle);
    t.Operation("QuitGame", &ESCPanelController::QuitGame);
}

namespace {
// Scroll bar travel per second of holding an arrow key: the whole range in two seconds.
constexpr float kScrollPerSecond = 0.5f;
}  // namespace

void ESCPanelController::Awake() {
    escapeKey_ = Keyboard::KeyFromName("Escape");
    upKey_ = Keyboard::KeyFromName("UpArrow");
    wKey_ = Keyboard::KeyFromName("W");
    downKey_ = Keyboard::KeyFromName("DownArrow");
    sKey_ = Keyboard::KeyFromName("S");
    if (InputSystem* input = GetSystem<InputSystem>()) startAction_ = input->ActionId("UIStart");
    if (!ESCPanel) {
        Log::Warning("ESCPanelController: no ESCPanel");
        return;
    }
    // The panel usually starts hidden, so its scroll bar is looked for among inactive children too.
    m_Scrollbar = ESCPanel->GetComponentInChildren<Scrollbar>(true);
}

bool ESCPanelController::isPaused() const { return ESCPanel && ESCPanel->activeSelf(); }

bool ESCPanelController::DialogRunning() const {
    // Asked only when a pause key goes down. Looked up by its registered name so the panel does not depend
    // on the dialog module; no such type means no dialog can be running.
    const TypeInfo* dialogType = Reflection::Find("DialogSystem");
    if (!dialogType || !dialogType->isInstance) return false;
    bool running = false;
    runtime().ForEachObject([&](SceneObject& obj) {
        if (running) return;
        for (auto& c : obj.components())
            if (!c->IsDestroying() && dialogType->isInstance(c.get()) && c->isActiveAndEnabled()) running = true;
    });
    return running;
}

void ESCPanelController::Update() {
    if (!ESCPanel) return;
    // Looking away (another window, the phone's home screen) pauses properly, panel and all, so the
    // player comes back to a stopped game rather than one that runs on the moment focus returns.
    if (!Application::hasFocus() && !ESCPanel->activeSelf() && !DialogRunning()) {
        Log::Info("Paused: the game lost focus");
        SetPaused(true);
    }
    Keyboard* keyboard = Keyboard::current();
    if (!keyboard) return;

    bool escape = keyboard->WasPressedThisFrame(escapeKey_);
    InputSystem* input = GetSystem<InputSystem>();
    bool start = !escape && input && startAction_ >= 0 && input->WasPressedThisFrame(startAction_);
    // The options screen and a row waiting for a key take these keys for themselves.
    if ((escape || start) && (OptionsMenu::AnyOpen() || BindingButton::AnyBusy())) escape = start = false;
    if (escape || start) {
        if (DialogRunning()) return;
        if (escape) Log::Info("ESC key was pressed");
        Toggle();
    }
    if (!ESCPanel->activeSelf()) return;

    float step = kScrollPerSecond * Time::unscaledDeltaTime();
    if (keyboard->IsHeld(upKey_) || keyboard->IsHeld(wKey_)) {
        Log::Info("up arrow key was pressed");
        if (Scrollbar* bar = m_Scrollbar.get()) bar->SetValue(math::Clamp01(bar->value() + step));
    }
    if (keyboard->IsHeld(downKey_) || keyboard->IsHeld(sKey_)) {
        Log::Info("down arrow key was pressed");
        if (Scrollbar* bar = m_Scrollbar.get()) bar->SetValue(math::Clamp01(bar->value() - step));
    }
}

void ESCPanelController::Toggle() { SetPaused(!ESCPanel->activeSelf()); }

void ESCPanelController::SetPaused(bool paused) {
    if (!ESCPanel) {
        Log::Warning("ESCPanelController: no ESCPanel");
        return;
    }
    if (paused && !ESCPanel->activeSelf() && DialogRunning()) return;
    if (!paused) OptionsMenu::CloseAll();
    ESCPanel->SetActive(paused);
    if (TouchUIController* touch = TouchUIController::instance()) touch->SetTouchUIParentWithPauseUI(paused);
    Time::SetTimeScale(paused ? 0.f : 1.f);
    SwitchHeroInput(paused);

    if (EventSystem* events = GetSystem<EventSystem>()) {
        if (paused) {
            if (firstSelected) events->SetSelected(firstSelected.get());
        } else {
            // A control of the hidden panel must not stay selected, or Move would keep working it.
            for (SceneObject* o = events->selected(); o; o = o->parent())
                if (o == ESCPanel.get()) {
                    events->ClearSelection();
                    break;
                }
        }
    }
}

void ESCPanelController::SwitchHeroInput(bool paused) {
    if (paused) {
        if (!heroInput_) {
            SceneObject* hero = runtime().FindWithTag("Player");
            heroInput_ = hero ? hero->GetComponentInParent<PlayerInput>(true) : nullptr;
        }
        if (!heroInput_ || heroInput_->currentActionMap() == "UI") return;
        heroMapBeforePause_ = heroInput_->currentActionMap();
        heroInput_->SwitchCurrentActionMap("UI");
    } else if (!heroMapBeforePause_.empty()) {
        if (heroInput_) heroInput_->SwitchCurrentActionMap(heroMapBeforePause_);
        heroMapBeforePause_.clear();
    }
}

void ESCPanelController::OnDisable() {
    // Leaving (a scene change, the panel's object switched off) while paused must not freeze the next scene.
    if (isPaused()) Time::SetTimeScale(1.f);
}

void ESCPanelController::RestartFromCheckPoint() {
    SetPaused(false);
    if (GameMaster* gm = GameMaster::instance()) gm->RestartFromCheckPoint();
    else Log::Warning("This level is missing a GameMaster!!!!!");
}

void ESCPanelController::QuitToTitle() {
    SetPaused(false);
    if (GameMaster* gm = GameMaster::instance()) gm->LoadTitle();
    else Log::Warning("This level is missing a GameMaster!!!!!");
}

void ESCPanelController::QuitGame() {
    SetPaused(false);
    Log::Info("Quit Game");
    Application::Quit();
}
