#pragma once
// The title screen: a warning panel that the start action closes, then the start and quit buttons with
// the start button selected, the music, and a control hint that fades in a while after the screen opens.
// The start button's click (GameStart) moves on to the next scene through the game master, once. Once a
// level has been reached in an earlier run, a continue button shows beside start and goes back there.
#include "engine/core/Component.h"
#include "engine/core/InputValue.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"

namespace engine {
class Text;
}

class TitleSceneManager : public engine::Behaviour {
public:
    static constexpr float kHintWait = 5;        ///< seconds of game time before the hint starts to show
    static constexpr float kHintFade = 1;        ///< seconds of game time the hint takes to fade in
    static constexpr float kSelectDelay = 0.1f;  ///< seconds of game time from closing the panel to selecting start
    static constexpr float kMusicFadeOut = 1;    ///< seconds the music takes to fall silent after start
    static constexpr float kQuitDelay = 0.5f;    ///< seconds of game time from quit to the end of the run
    static constexpr float kContinueGap = 14;    ///< canvas units between start and continue

    engine::Ref<engine::SceneObject> WarningPanel;    ///< shown when the scene opens
    engine::Ref<engine::Text> controlHint;            ///< faded in from transparent white
    engine::Ref<engine::SceneObject> startButton;     ///< carries the Button whose click calls GameStart
    engine::Ref<engine::SceneObject> continueButton;  ///< shown beside start only when there is a level to go back to
    bool isStarted = false;                           ///< set by the first GameStart

    /// Input message of "UIStart": closes the warning panel while it shows; nothing afterwards.
    void OnUIStart(engine::InputValue value);
    /// Closes the warning panel, starts the music and shortly after selects the start button (continue, when offered).
    void ActiveDialog();
    /// The start button's click: the next scene, once; later calls do nothing.
    void GameStart();
    /// The continue button's click: the furthest level reached, once.
    void ContinueGame();
    /// Logs "Quit Game" and ends the run half a second later.
    void QuitGame();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoadFailed(const engine::Runtime::SceneInfo& scene, const std::string& reason);
    engine::Routine FadeInHint(float waitTime, float fadeTime);
    engine::Routine SelectStart();
    void ShowContinue();
    engine::Routine Quit(float waitTime);

    REFLECT_TYPE(TitleSceneManager)
};
