/*
 * Turns pointer positions and Move input into calls to SetFromTravel and Step, which the derived
 * control supplies.
 */
#include "engine/ui/AxisControl.h"

#include <cmath>

#include "engine/ui/UIRect.h"

namespace engine {

REGISTER_COMPONENT(AxisControl)
void AxisControl::Reflect(TypeBuilder<AxisControl>& t) {
    t.Base<Selectable>();
    t.Field("direction", &AxisControl::direction);
}

// On false, `pos` and `length` are left unset. On true, `pos` may lie below 0 or beyond `length`,
// as it is not clamped to the rectangle.
bool AxisControl::PointerAlong(const PointerEvent& e, float& pos, float& length) const {
    if (!IsInteractable()) return false;
    UIRect* r = GetComponent<UIRect>();
    Vec2 p;
    if (!r || !PointerToCanvas(e, p)) return false;
    UIBox b = r->Box();
    length = horizontal() ? b.size().x : b.size().y;
    pos = horizontal() ? p.x - b.min.x : p.y - b.min.y;
    return true;
}

void AxisControl::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // A press acts as the first drag, so the value follows at once.
    OnDrag(e);
}

void AxisControl::OnDrag(const PointerEvent& e) {
    float pos = 0, length = 0;
    if (PointerAlong(e, pos, length)) SetFromTravel(pos, length);
}

void AxisControl::OnMove(Vec2 dir) {
    bool along = horizontal() ? std::fabs(dir.x) > 0.5f : std::fabs(dir.y) > 0.5f;
    if (!along || !IsInteractable()) {
        Selectable::OnMove(dir);
        return;
    }
    float sign = horizontal() ? math::Sign(dir.x) : math::Sign(dir.y);
    // With RightToLeft, a move to the right (+1) becomes Step(-1).
    Step(reversed() ? -sign : sign);
}

}  // namespace engine
