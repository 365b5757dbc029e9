#pragma once
// A dialog trigger area. With needInteraction (the default) the hero's interact press inside the area
// starts the next script, and the touch interaction button (and interactionHint, when set) shows while the
// hero stands there; without it the dialog starts on entry. Scripts are handed out in order and the last
// repeats; onlyOnce removes the trigger after its first dialog. A trigger fired while a dialog is running
// is ignored, so the running script is never replaced.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
class SceneObject;
class TextAsset;
}  // namespace engine
namespace Player {
class PlayerController;
}

class DialogSetter : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject>
        DialogPanel;        ///< the dialog box (carries the DialogSystem); the scene's when unset
    bool onlyOnce = false;  ///< remove the trigger after its first dialog
    std::vector<std::shared_ptr<engine::TextAsset>> textFile;  ///< scripts for successive activations
    bool needInteraction = true;                               ///< wait for the interact button inside the area
    int textFileCount = 0;                                     ///< script of the next activation
    engine::Ref<Player::PlayerController> playerController;    ///< the hero inside, or the one found remotely
    engine::Ref<engine::SceneObject> interactionHint;          ///< shown while the hero can interact; may be empty

    /// Starts the next script on the dialog box.
    void ActiveDialog();
    /// For scene wiring: starts the next script with the scene's hero, without an entry.
    void RemoteActiveDialog();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Arm(Player::PlayerController* hero);
    void Disarm();
    void ShowPrompt(bool show);
    bool _armed = false;      // subscribed to the hero's interaction
    bool _prompting = false;  // the prompt was last shown
    REFLECT_TYPE(DialogSetter)
};
