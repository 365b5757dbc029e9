/*
 * Tracks pointer and selection state for a UI control and shows it as a tint. Enabling adds the
 * control to the event system's list, which FindSelectable searches when a move has no explicit
 * neighbour. Pointer handlers keep two counters, down and inside, and both must be above zero for
 * the pressed look. The selection itself lives in the event system, so this class only asks for it
 * or requests a change.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(Selectable)

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("selectedColor", &Selectable::selectedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("selectOnUp", &Selectable::selectOnUp);
    t.Field("selectOnDown", &Selectable::selectOnDown);
    t.Field("selectOnLeft", &Selectable::selectOnLeft);
    t.Field("selectOnRight", &Selectable::selectOnRight);
    t.Private("pointersDown", &Selectable::pointersDown_);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (EventSystem* es = GetSystem<EventSystem>()) es->AddSelectable(this);
    UpdateTint();
}

void Selectable::OnDisable() {
    if (EventSystem* es = GetSystem<EventSystem>()) es->RemoveSelectable(this);
    // A pointer still held at this moment would otherwise leave the control looking pressed when
    // it is enabled again.
    pointersDown_ = pointersInside_ = 0;
    if (Graphic* g = targetGraphic.get()) g->tint = normalColor;
}

// The interactable flag and the canvas groups can change without any call to this class, so the
// tint is polled.
void Selectable::Update() { UpdateTint(); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(sceneObject()).interactable;
}

bool Selectable::IsSelected() const {
    EventSystem* es = GetSystem<EventSystem>();
    return es && es->selected() == &sceneObject();
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // The order sets the priority: disabled hides pressed, and pressed hides selected.
    g->tint = !IsInteractable() ? disabledColor
              : IsPressed()     ? pressedColor
              : IsSelected()    ? selectedColor
                                : normalColor;
}

bool Selectable::PointerToCanvas(const PointerEvent& e, Vec2& out) const {
    UIRect* r = GetComponent<UIRect>();
    Canvas* c = r ? r->canvas() : nullptr;
    // Without a rectangle or a canvas, out is left untouched, so callers must check the result.
    if (!c) return false;
    out = c->ScreenToCanvas(e.position);
    return true;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // Counted even when not interactable, so the matching release balances; only the selection
    // depends on the state.
    ++pointersDown_;
    if (IsInteractable())
        if (EventSystem* es = GetSystem<EventSystem>()) es->SetSelected(&sceneObject());
    UpdateTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // A release may arrive after OnDisable has zeroed the count, which must not go below zero.
    if (pointersDown_ > 0) --pointersDown_;
    UpdateTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    ++pointersInside_;
    UpdateTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    if (pointersInside_ > 0) --pointersInside_;
    UpdateTint();
}

Selectable* Selectable::FindSelectable(Vec2 direction) const {
    auto usable = [this](const Ref<SceneObject>& ref) -> Selectable* {
        SceneObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) return nullptr;
        Selectable* s = o->GetComponent<Selectable>();
        // Excluding this control keeps a neighbour reference to itself from counting as a move.
        return s && s != this && s->IsInteractable() ? s : nullptr;
    };
    const Ref<SceneObject>* explicitNext = nullptr;
    // Vertical is tested first, so a diagonal such as (0.7, 0.7) uses selectOnUp.
    if (direction.y > 0.5f) explicitNext = &selectOnUp;
    else if (direction.y < -0.5f) explicitNext = &selectOnDown;
    else if (direction.x < -0.5f) explicitNext = &selectOnLeft;
    else if (direction.x > 0.5f) explicitNext = &selectOnRight;
    // A neighbour that is set but unusable returns nullptr; it does not fall back to the nearest
    // search.
    if (explicitNext && *explicitNext) return usable(*explicitNext);

    EventSystem* es = GetSystem<EventSystem>();
    UIRect* own = GetComponent<UIRect>();
    if (!es || !own) return nullptr;
    Vec2 from = own->Box().center();
    Vec2 dir = direction.Normalized();
    // Nearest along the direction wins: the score favours what lies straight ahead and close.
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : es->selectables()) {
        if (!s || s == this || !s->IsInteractable()) continue;
        UIRect* r = s->GetComponent<UIRect>();
        if (!r) continue;
        Vec2 v = r->Box().center() - from;
        float dot = Vec2::Dot(dir, v);
        // Drops controls beside or behind, and also one with the same centre, whose zero length
        // would divide by zero below.
        if (dot <= 0) continue;
        // Dividing by the squared distance penalises both distance and sideways offset: moving
        // right, a centre at (100, 0) scores 0.01 and one at (100, 100) scores 0.005. On a tie the
        // earlier entry in the list stays.
        float score = dot / v.SqrLength();
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void Selectable::OnMove(Vec2 direction) {
    Selectable* next = FindSelectable(direction);
    if (!next) return;
    if (EventSystem* es = GetSystem<EventSystem>()) es->SetSelected(&next->sceneObject());
}

}  // namespace engine
