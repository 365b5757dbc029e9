#pragma once
// The intro: a chain of tutorial dialogs played in order on the scene's dialog box, advanced with the very
// buttons they teach (jump and the two bits; a tap on the box sends jump too). The portrait is hidden at
// wake and shows from the second script on; the music restarts and swells at each script; the end of the
// last one moves on to the next scene through the game master. Start, held, races through a script as it
// does in the levels. An intro with no script (or no dialog box) logs and moves on rather than hang.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InputValue.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Image;
class TextAsset;
}  // namespace engine
class DialogSystem;

class IntroManager : public engine::Behaviour {
public:
    static constexpr float kMusicSwell = 3;  ///< seconds the music takes to come back at each script

    engine::Ref<DialogSystem> dialogSystem;                    ///< the dialog box that plays the tutorial
    engine::Ref<engine::Image> faceImage;                      ///< the portrait; switched on after the first script
    std::vector<std::shared_ptr<engine::TextAsset>> textFile;  ///< the tutorial scripts, in order
    int textFileCount = 0;                                     ///< script played next

    /// Plays the next tutorial script from its first line.
    void ActiveDialog();
    /// Input messages of "Attack_Zero", "Attack_One" and "Jump": a press confirms while the box is on.
    void OnAttack_Zero(engine::InputValue value) { Confirm(value); }
    void OnAttack_One(engine::InputValue value) { Confirm(value); }
    void OnJump(engine::InputValue value) { Confirm(value); }
    /// Input message of "UIStart": held, it races through the script (there is no hero to pass it on).
    void OnUIStart(engine::InputValue value);
    /// Wired to the dialog box's OnDialogEnd: the next script, or the next scene after the last.
    void OnFinishDialog();

    void Awake() override;
    void Start() override;

private:
    void Confirm(engine::InputValue value);
    /// On to the next scene, once.
    void MoveOn();
    bool _movedOn = false;
    REFLECT_TYPE(IntroManager)
};
