#pragma once
// The level's count of dialogs found. Each dialog seen for the first time in this scene shows the counter
// briefly (fade in, hold, fade out); once all totalDialogCount are found it is held 10 s and its text runs
// through the rainbow. The list starts empty with the scene, so a reloaded level counts from zero again,
// while a respawn (same scene) keeps it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class DialogCounter : public engine::Behaviour {
public:
    static constexpr float kCompleteHold = 10;  ///< seconds the counter stays once everything is found

    int totalDialogCount = 0;                      ///< dialogs to find in this scene
    float fadeTime = 0.5f;                         ///< seconds of each fade, in and out
    float holdTime = 3;                            ///< seconds held between the fades
    engine::Ref<engine::Text> text;                ///< shows the count
    engine::Ref<engine::CanvasGroup> canvasGroup;  ///< fades the counter
    std::vector<std::string> dialogs;              ///< names seen, in order of first sight

    /// A dialog was shown (the dialog box calls it with the script's name); new names update the counter.
    void AddDialog(const std::string& dialog);

    void Awake() override;

private:
    engine::Routine Fade();
    engine::Routine Rainbow(float duration);
    REFLECT_TYPE(DialogCounter)
};
