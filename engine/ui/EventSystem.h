#pragma once
// EventSystem: routes pointers to the UI and keeps the current selection. It needs no scene object: every
// runtime has one (Runtime::Current().GetSystem<EventSystem>(), or GetSystem<EventSystem>()).
//
// Pointers: every finger is a pointer of its own id (from the input layer's touch events, which carry the
// fingers of SDL and the `touch` lines of input scripts), and the mouse is one more with kMousePointerId
// while its left button is held (the mouse events SDL makes up from touches are ignored, so a finger is
// never counted twice). A pointer going down enters the UI graphic under it and presses it; moving, it
// leaves and enters what it slides over, and drags what it pressed; lifted, it releases what it pressed,
// clicks it if still over it, and leaves what it is over. Events go to the handler components (see
// PointerEvent.h) of the hit object, or of its nearest parent that has any.
//
// Selection: Move of the "UI" action map steps the selection and its UIConfirm submits it, whichever map
// the hero's input is on (so a title screen's button takes the confirm keys); a held Move repeats after
// repeatDelay every repeatInterval seconds of real time.
//
// Touch mode: whether the touch controls should show. On with --touch or a touch screen; after that the
// last device used decides: a key or a game controller turns it off, a finger touch on again.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvent.h"

union SDL_Event;

namespace engine {

class Selectable;
class SceneObject;

class EventSystem : public System {
public:
    /// The mouse's pointer id; -1 marks "no pointer" on touch buttons, so the mouse keeps clear of it.
    static constexpr int kMousePointerId = -2;

    explicit EventSystem(Runtime& rt);
    ~EventSystem() override;

    int Order() const override { return -90; }  // right after the input layer has read the devices
    void BeginFrame() override;

    // ---- selection ----
    SceneObject* selected() const { return selected_.get(); }
    /// Selects an object (nullptr clears); the old selection's Selectable hears OnDeselect, the new OnSelect.
    /// Safe anywhere, also inside physics callbacks and routines.
    void SetSelected(SceneObject* obj);
    void ClearSelection() { SetSelected(nullptr); }
    float repeatDelay = 0.5f;     ///< seconds a Move is held before it repeats
    float repeatInterval = 0.1f;  ///< seconds between repeats
    /// While set, Move and confirm leave the selection alone (a control waiting for a key to rebind).
    bool navigationHeld = false;

    // ---- pointers (positions in screen pixels, y down); not from physics callbacks ----
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    bool IsPointerDown(int pointerId) const;
    int pointerCount() const { return static_cast<int>(pointers_.size()); }
    /// The object a pointer is over (the one that heard its enter); nullptr when none.
    SceneObject* HoveredBy(int pointerId) const;
    /// The UI object under a screen point that pointers would hit; nullptr when none.
    SceneObject* ObjectAt(Vec2 position) const;

    // ---- touch mode ----
    bool touchMode() const { return touchMode_; }
    void SetTouchMode(bool on);
    /// Raised with the new mode when it changes (before a first finger's press is routed).
    Event<bool> touchModeChanged;
    /// Raised after the selection moved from one object to another (not when it is cleared or set at first).
    Event<> selectionMoved;

    // ---- Selectables register while enabled ----
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    const std::vector<Selectable*>& selectables() const { return selectables_; }

private:
    struct Pointer {
        int id = 0;
        Vec2 position;
        Ref<SceneObject> hovered;  // heard enter
        Ref<SceneObject> pressed;  // hears up
        Ref<SceneObject> click;    // hears click when lifted over it
        Ref<SceneObject> drag;     // hears drag
    };
    struct MouseEvent {
        int kind;  // 0 down, 1 move, 2 up
        Vec2 position;
    };
    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    void Hover(Pointer& p, SceneObject* hit);
    void Navigate();
    void OnSdlEvent(const SDL_Event& e);

    Ref<SceneObject> selected_;
    std::vector<Pointer> pointers_;
    std::vector<Selectable*> selectables_;
    std::vector<MouseEvent> mouse_;
    bool mouseDown_ = false;
    int deviceSwitchesSeen_ = 0;
    bool touchMode_ = false;
    int listener_ = 0;
    // Navigation
    int moveAction_ = -2, confirmAction_ = -2, uiMap_ = -1;  // -2: not looked up yet
    int navDir_ = -1;                                        // 0 up, 1 down, 2 left, 3 right
    float nextRepeat_ = 0;
};

}  // namespace engine
