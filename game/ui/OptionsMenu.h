#pragma once
// OptionsMenu: the options screen, opened from the title and from the pause panel. Open shows `panel`,
// hides `hideWhileOpen` (the menu it came from, so Move stays among the options) and selects
// `firstSelected`; Close (the back button, Escape, a controller's start button) undoes all three and puts
// the selection back where it was. What the rows change is saved as it changes (GameSettings).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

class OptionsMenu : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> panel;          ///< the options screen; starts hidden
    engine::Ref<engine::SceneObject> hideWhileOpen;  ///< the screen it was opened from; may be empty
    engine::Ref<engine::SceneObject> firstSelected;  ///< selected on opening; may be empty

    void Open();
    void Close();
    bool isOpen() const;
    /// True while any options screen is open, and in the frame one closed: the Escape that closed it is
    /// not also a pause key.
    static bool AnyOpen();
    /// Closes every open options screen (the game resumes from under one).
    static void CloseAll();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> _returnTo;
    int _escapeKey = -1, _startAction = -1;
    static inline int openCount_ = 0;
    static inline int closedFrame_ = -1;
    REFLECT_TYPE(OptionsMenu)
};
