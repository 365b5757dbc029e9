/*
 * Turns mouse and touch input into calls on UI handler components, and steps the selection from
 * the move and confirm actions. The SDL listener only queues mouse events; BeginFrame drains them,
 * then takes the input layer's touches, then navigates. Both pointer sources go through
 * PointerDown, PointerMove and PointerUp. A press stores a record in pointers_ that fixes which
 * objects will hear the drag, release and click, and lifting removes it. Handlers run in the
 * middle of these methods and may change the pointers or the selection, so state is written, and
 * what is still needed copied, before they are called.
 */
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

[[maybe_unused]] const bool registered = RegisterSystem([](Runtime& rt) { return std::make_unique<EventSystem>(rt); });

constexpr int kMaxHandlersPerObject = 16;

// Handler kinds are interfaces a component inherits besides its own base, hence the dynamic_cast.
// Disabled and dying components do not count, which lets FindHandler go on to a parent.
template <class H> bool HasHandler(const SceneObject& o) {
    for (auto& c : o.components())
        if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The hit object, or its nearest parent, that has a live handler of kind H.
template <class H> SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (o->activeInHierarchy() && HasHandler<H>(*o)) return o;
    return nullptr;
}

// Either interface is enough, so an object that only listens for the exit is still tracked as
// hovered and hears it.
SceneObject* FindHoverTarget(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (o->activeInHierarchy() && (HasHandler<PointerEnterHandler>(*o) || HasHandler<PointerExitHandler>(*o)))
            return o;
    return nullptr;
}

// Calls every handler of kind H on the object. Handlers may destroy or disable each other: the list is
// taken first and each is checked again before its call.
template <class H, class F> void Send(SceneObject* obj, F&& call) {
    if (!obj || obj->IsDestroying() || !obj->activeInHierarchy()) return;
    // Sixteen slots on the stack avoid an allocation per event; matching components beyond them
    // are not called.
    Ref<Component> list[kMaxHandlersPerObject];
    int n = 0;
    for (auto& c : obj->components())
        if (n < kMaxHandlersPerObject && !c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            list[n++] = c.get();
    for (int i = 0; i < n; ++i) {
        Component* c = list[i].get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        // A throwing handler is logged and the loop goes on, so the other handlers and the
        // caller's later steps still run.
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            Log::Error(Runtime::Describe(c) + ": " + e.what());
        } catch (...) {
            Log::Error(Runtime::Describe(c) + ": unknown exception");
        }
    }
}

bool HasTouchScreen() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // Only direct devices, where the finger touches the picture itself, count; a trackpad is
    // reported as indirect and leaves touch mode off.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

// Mouse positions come in window points; the UI works in drawable pixels (they differ on high-DPI screens).
Vec2 MouseToScreen(Uint32 windowId, int x, int y) {
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // A window 800 points wide with 1600 drawable pixels turns x 100 into 200. An unknown
        // window or an empty size keeps the scale at 1 and avoids dividing by zero.
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace

EventSystem::EventSystem(Runtime& rt) {
    const RuntimeOptions& o = rt.options();
    // The touch option wins even when headless; otherwise a headless run skips asking SDL for
    // devices.
    touchMode_ = o.touch || (!o.headless && HasTouchScreen());
    pointers_.reserve(10);
    selectables_.reserve(32);
    mouse_.reserve(16);
    listener_ = SdlEvents::Listen([this](const SDL_Event& e) { OnSdlEvent(e); });
}

// The listener captured this object, so it has to go before the object does.
EventSystem::~EventSystem() { SdlEvents::Remove(listener_); }

void EventSystem::OnSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouse_.push_back(
                {e.type == SDL_MOUSEBUTTONDOWN ? 0 : 2, MouseToScreen(e.button.windowID, e.button.x, e.button.y)});
            return;
        case SDL_MOUSEMOTION:
            // Motion without the left button is dropped, so the mouse causes no hover events until
            // it presses.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            mouse_.push_back({1, MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y)});
            return;
        default: return;
    }
}

void EventSystem::BeginFrame() {
    InputSystem* in = runtime().GetSystem<InputSystem>();
    // The last device decides: keys or a pad hide the touch layer, the next finger shows it again.
    if (in && in->deviceSwitches() != deviceSwitchesSeen_) {
        deviceSwitchesSeen_ = in->deviceSwitches();
        InputDevice d = in->lastDevice();
        if (d == InputDevice::Keyboard || d == InputDevice::Gamepad) SetTouchMode(false);
    }
    // Walked by index with each entry copied, so an event queued while a handler runs cannot
    // invalidate what is being read.
    for (size_t i = 0; i < mouse_.size(); ++i) {
        MouseEvent m = mouse_[i];
        // mouseDown_ pairs presses with releases: a second press, or a move or release without a
        // press, is dropped.
        if (m.kind == 0 && !mouseDown_) {
            mouseDown_ = true;
            PointerDown(kMousePointerId, m.position);
        } else if (m.kind == 1 && mouseDown_) {
            PointerMove(kMousePointerId, m.position);
        } else if (m.kind == 2 && mouseDown_) {
            mouseDown_ = false;
            PointerUp(kMousePointerId, m.position);
        }
    }
    mouse_.clear();
    if (in) {
        const auto& touches = in->PendingTouches();
        for (size_t i = 0; i < touches.size(); ++i) {
            TouchEvent t = touches[i];
            switch (t.phase) {
                case TouchEvent::Phase::Down: PointerDown(t.pointerId, t.position); break;
                case TouchEvent::Phase::Move: PointerMove(t.pointerId, t.position); break;
                case TouchEvent::Phase::Up: PointerUp(t.pointerId, t.position); break;
            }
        }
    }
    // Navigation comes last, so it works on whatever selection this frame's pointer handlers left.
    Navigate();
}

// ---------------------------------------------------------------- selection

void EventSystem::SetSelected(SceneObject* obj) {
    SceneObject* old = selected_.get();
    if (old == obj) return;
    // Stored before either callback, so both already see the new object as selected.
    selected_ = obj;
    if (old)
        if (Selectable* s = old->GetComponent<Selectable>()) s->OnDeselect();
    if (obj)
        if (Selectable* s = obj->GetComponent<Selectable>()) s->OnSelect();
    if (old && obj) selectionMoved.Invoke();
}

void EventSystem::AddSelectable(Selectable* s) {
    // Adding twice keeps one entry. The list holds raw pointers, so a Selectable must be removed
    // before it is destroyed.
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end()) selectables_.push_back(s);
}

void EventSystem::RemoveSelectable(Selectable* s) { std::erase(selectables_, s); }

void EventSystem::Navigate() {
    InputSystem* in = runtime().GetSystem<InputSystem>();
    if (!in || navigationHeld) return;
    // The ids are looked up once, on the first call that gets this far. A negative id afterwards
    // means that action is not read.
    if (moveAction_ == -2) {
        moveAction_ = in->ActionId("Move");
        confirmAction_ = in->ActionId("UIConfirm");
        uiMap_ = in->MapIndex("UI");  // -1 (no such map): the current one
    }
    // The selection only takes input while its object is active and its Selectable enabled;
    // otherwise it stays selected but is passed over.
    auto current = [this]() -> Selectable* {
        SceneObject* o = selected_.get();
        if (!o || !o->activeInHierarchy()) return nullptr;
        Selectable* s = o->GetComponent<Selectable>();
        return s && s->isActiveAndEnabled() ? s : nullptr;
    };
    Selectable* s = current();
    if (!s) {
        // Forgetting the direction makes the next push count as new: it moves at once and then
        // waits the full repeatDelay.
        navDir_ = -1;
        return;
    }
    if (confirmAction_ >= 0 && in->WasPressedThisFrame(confirmAction_, uiMap_)) {
        Send<Selectable>(&s->sceneObject(), [](Selectable& sel) { sel.OnSubmit(); });
        s = current();  // a submit may change or remove the selection
        if (!s) return;
    }
    Vec2 v = moveAction_ >= 0 ? in->ReadValue(moveAction_, uiMap_) : Vec2{};
    int dir = -1;
    // A push shorter than 0.5 counts as none. The longer axis decides and a tie goes to the
    // vertical one: (0.9, 0.3) is 3, right, while (0.6, -0.6) is 1, down.
    if (v.Length() >= 0.5f) dir = std::fabs(v.x) > std::fabs(v.y) ? (v.x > 0 ? 3 : 2) : (v.y > 0 ? 0 : 1);
    if (dir < 0) {
        navDir_ = -1;
        return;
    }
    float now = Time::unscaledTime();
    // With the default delays, a direction held from time 0 moves at 0, about 0.5, 0.6, 0.7 and so
    // on. The small margin keeps rounding from pushing a due repeat to the next frame. Changing
    // direction skips the wait.
    if (dir == navDir_ && now + 1e-5f < nextRepeat_) return;
    // Has to come before navDir_ is updated, since comparing with the old direction is what tells
    // a repeat from a first step.
    nextRepeat_ = now + (dir == navDir_ ? repeatInterval : repeatDelay);
    navDir_ = dir;
    // Indexed by the navDir_ codes, with y up; the order of both must match.
    static constexpr Vec2 kDirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    Vec2 d = kDirs[dir];
    Send<Selectable>(&s->sceneObject(), [d](Selectable& sel) { sel.OnMove(d); });
}

// ---------------------------------------------------------------- pointers

EventSystem::Pointer* EventSystem::Find(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const EventSystem::Pointer* EventSystem::Find(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool EventSystem::IsPointerDown(int id) const { return Find(id) != nullptr; }

SceneObject* EventSystem::HoveredBy(int id) const {
    const Pointer* p = Find(id);
    return p ? p->hovered.get() : nullptr;
}

SceneObject* EventSystem::ObjectAt(Vec2 position) const {
    UISystem* ui = runtime().GetSystem<UISystem>();
    Graphic* g = ui ? ui->Raycast(position) : nullptr;
    return g ? &g->sceneObject() : nullptr;
}

void EventSystem::SetTouchMode(bool on) {
    if (touchMode_ == on) return;
    touchMode_ = on;
    touchModeChanged.Invoke(on);
}

void EventSystem::Hover(Pointer& p, SceneObject* hit) {
    SceneObject* target = FindHoverTarget(hit);
    SceneObject* old = p.hovered.get();
    // Comparing hover targets rather than hit objects means that sliding between two children of
    // one handler sends nothing.
    if (target == old) return;
    p.hovered = target;  // written before the calls: they may add or remove pointers
    // The event takes its own copy of the id and position, because p may no longer be valid once
    // the first handler has run.
    PointerEvent e{p.id, p.position};
    if (old) Send<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    if (target) Send<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::PointerDown(int id, Vec2 position) {
    if (Find(id)) PointerUp(id, position);  // a lost release: finish the old press first
    if (id != kMousePointerId) {
        SetTouchMode(true);  // shows the touch layer before it is hit-tested
        if (InputSystem* in = runtime().GetSystem<InputSystem>()) {
            in->NoteDevice(InputDevice::Touch);
            // Counts the switch this touch may have caused as seen, so BeginFrame does not react
            // to it.
            deviceSwitchesSeen_ = in->deviceSwitches();
        }
    }
    SceneObject* hit = ObjectAt(position);
    Pointer p;
    p.id = id;
    p.position = position;
    SceneObject* down = FindHandler<PointerDownHandler>(hit);
    SceneObject* click = FindHandler<PointerClickHandler>(hit);
    // The release goes to the object with the down handler or, failing that, to the click target.
    // The two can differ, for example a child that handles down inside a parent that handles
    // clicks.
    p.pressed = down ? down : click;
    p.click = click;
    p.drag = FindHandler<DragHandler>(hit);
    SceneObject* enter = FindHoverTarget(hit);
    p.hovered = enter;
    // Stored before the handlers run, so they find the pointer down and hovering. Only locals are
    // used from here on, as a handler may add or remove pointers.
    pointers_.push_back(p);
    PointerEvent e{id, position};
    if (enter) Send<PointerEnterHandler>(enter, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
    if (down) Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(int id, Vec2 position) {
    Pointer* p = Find(id);
    if (!p) return;  // a finger that went down before this scene or outside the window
    p->position = position;
    // Taken before Hover, whose handlers may remove this pointer or move the vector's storage and
    // leave p dangling. The drag target stays the one found at the press, even when the finger has
    // left it.
    Ref<SceneObject> drag = p->drag;
    Hover(*p, ObjectAt(position));
    PointerEvent e{id, position};
    if (drag) Send<DragHandler>(drag.get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int id, Vec2 position) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // Copied out and erased first, so handlers already see the pointer as lifted and may change
    // pointers_ freely.
    Pointer p = *it;
    pointers_.erase(it);
    p.position = position;
    PointerEvent e{id, position};
    SceneObject* hit = ObjectAt(position);
    if (SceneObject* pressed = p.pressed.get())
        Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // A click needs the press and the release to lead to the same click target. Only the two ends
    // are compared, so sliding off and back still clicks, and so does lifting over another child
    // of that target.
    if (SceneObject* click = p.click.get(); click && FindHandler<PointerClickHandler>(hit) == click)
        Send<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    // A lifted finger is over nothing any more.
    if (SceneObject* hovered = p.hovered.get())
        Send<PointerExitHandler>(hovered, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
}

}  // namespace engine
