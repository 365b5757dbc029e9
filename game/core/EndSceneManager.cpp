#include "game/core/EndSceneManager.h"

#include "engine/data/Scenes.h"
#include "engine/ui/Text.h"
#include "game/ui/TextFade.h"

using namespace engine;

REGISTER_COMPONENT(EndSceneManager)
void EndSceneManager::Reflect(TypeBuilder<EndSceneManager>& t) {
    t.Field("controlHint", &EndSceneManager::controlHint);
    t.Operation("OnJump", &EndSceneManager::OnJump);
    t.Operation("OnUIStart", &EndSceneManager::OnUIStart);
}

void EndSceneManager::Start() {
    if (controlHint) controlHint->color = Color{1, 1, 1, 0};
    StartRoutine(FadeInText(controlHint, kHintWait, kHintFade));
}

void EndSceneManager::OnJump(InputValue value) { BackToFirstScene(value); }
void EndSceneManager::OnUIStart(InputValue value) { BackToFirstScene(value); }

void EndSceneManager::BackToFirstScene(InputValue value) {
    // A second press before the load takes effect asks for the same scene again: still one load.
    if (value.isPressed()) Scenes::Load(0);
}
