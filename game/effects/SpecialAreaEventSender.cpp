/*
 * Turns trigger contacts into scene events. Enter and exit both pass through Counts, which filters
 * by layer, and they share one done flag, so under onlyOnce whichever fires first silences the
 * other.
 */
#include "game/effects/SpecialAreaEventSender.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(SpecialAreaEventSender)
void SpecialAreaEventSender::Reflect(engine::TypeBuilder<SpecialAreaEventSender>& t) {
    t.Field("layerMask", &SpecialAreaEventSender::layerMask);
    t.Field("areaEnter", &SpecialAreaEventSender::areaEnter);
    t.Field("areaExit", &SpecialAreaEventSender::areaExit);
    t.Field("onlyOnce", &SpecialAreaEventSender::onlyOnce);
    t.Field("done", &SpecialAreaEventSender::done);
}

bool SpecialAreaEventSender::Counts(const engine::Collider& other) const {
    if (done && onlyOnce) return false;
    return layerMask.Contains(other.sceneObject().layer());
}

void SpecialAreaEventSender::OnTriggerEnter(engine::Collider& other) {
    if (!Counts(other)) return;
    // Set before Invoke, so a listener that causes another contact already finds a onlyOnce area
    // spent.
    done = true;
    areaEnter.Invoke();
}

void SpecialAreaEventSender::OnTriggerExit(engine::Collider& other) {
    if (!Counts(other)) return;
    done = true;
    areaExit.Invoke();
}
