#pragma once
// The end screen: its control hint fades in after a pause, and a jump or start press, from the very first
// frame on, goes straight back to the first scene of the build (no fade: the game starts over).
#include "engine/core/Component.h"
#include "engine/core/InputValue.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace engine {
class Text;
}

class EndSceneManager : public engine::Behaviour {
public:
    static constexpr float kHintWait = 2;  ///< seconds of game time before the hint starts to show
    static constexpr float kHintFade = 1;  ///< seconds of game time the hint takes to fade in

    engine::Ref<engine::Text> controlHint;  ///< faded in from transparent white

    /// Input messages of "Jump" and "UIStart": a press loads build index 0.
    void OnJump(engine::InputValue value);
    void OnUIStart(engine::InputValue value);

    void Start() override;

private:
    void BackToFirstScene(engine::InputValue value);

    REFLECT_TYPE(EndSceneManager)
};
