#pragma once
// ESCPanelController: Escape opens and closes the pause panel. The panel's active state is the paused state:
// open, the time scale is 0 and the touch layer shows only its continue button; closed, time runs at 1 and
// the touch controls are back. While it is open, the up arrow or W and the down arrow or S scroll the
// panel's scroll bar on unscaled time (its whole range in two seconds of holding). Escape is ignored while
// a dialog system is active, so a dialog cannot be paused from the keyboard.
//
// For controllers and touch: a controller's start button (the "UIStart" action) toggles the panel as Escape
// does; the scene wires the touch layer's continue button and the panel's own resume button to SetPaused.
// Losing focus opens the panel. While paused the hero's input listens to the "UI" map, so the buttons that work the
// panel do not also queue a jump or an attack for the moment play resumes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class PlayerInput;
class Scrollbar;
class SceneObject;
}  // namespace engine

class ESCPanelController : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> ESCPanel;  ///< the pause panel; its active state is the paused state
    engine::Ref<engine::SceneObject>
        firstSelected;  ///< selected when the panel opens (keyboard and controller); may be empty

    /// Opens (true) or closes (false) the panel with everything that goes with it; opening is refused while
    /// a dialog runs. Not from physics callbacks (no fixed steps run while paused anyway).
    void SetPaused(bool paused);
    bool isPaused() const;
    /// The panel's other buttons: each closes the panel first. Back to the last checkpoint with the level
    /// as it began; the title; the end of the run.
    void RestartFromCheckPoint();
    void QuitToTitle();
    void QuitGame();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool DialogRunning() const;
    void Toggle();
    void SwitchHeroInput(bool paused);

    engine::Ref<engine::Scrollbar> m_Scrollbar;
    engine::Ref<engine::PlayerInput> heroInput_;
    std::string heroMapBeforePause_;
    int escapeKey_ = -1, upKey_ = -1, wKey_ = -1, downKey_ = -1, sKey_ = -1;
    int startAction_ = -1;
    REFLECT_TYPE(ESCPanelController)
};
