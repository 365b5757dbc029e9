/*
 * Works out the alpha, input and raycast state an object gets from the groups on it and on its
 * ancestors, by passing one GroupState through Apply from the outermost group inwards.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState CanvasGroup::Apply(GroupState above) const {
    GroupState s = ignoreParentGroups ? GroupState{} : above;
    // A group at 0.5 inside another at 0.5 gives 0.25. Clamping first keeps a field above 1 from
    // undoing an outer fade.
    s.alpha *= math::Clamp01(alpha);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

GroupState CanvasGroup::StateOf(const SceneObject& obj) {
    // Collect from the object upwards, then fold from the top so ignoreParentGroups cuts what is above it.
    const CanvasGroup* chain[32];
    int n = 0;
    // n counts groups found, not levels climbed, so the 32 slots limit nested groups rather than
    // hierarchy depth.
    for (const SceneObject* o = &obj; o && n < 32; o = o->parent()) {
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            chain[n++] = g;
            if (g->ignoreParentGroups) break;
        }
    }
    GroupState s;
    for (int i = n - 1; i >= 0; --i) s = chain[i]->Apply(s);
    return s;
}

}  // namespace engine
