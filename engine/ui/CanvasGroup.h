#pragma once
// CanvasGroup: fades, locks or lets pointers through a whole UI subtree. Nested groups combine: alpha
// multiplies, and interactable and blocksRaycasts hold only when every group above says so (up to a group
// with ignoreParentGroups). Disabled groups and groups on inactive objects count for nothing.
#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {

class SceneObject;

/// The combined effect of every group above an object.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    // The fields may be written anywhere (also in physics callbacks); they are read when drawing and hit-testing.
    float alpha = 1;             ///< 0..1, multiplies the alpha of everything below
    bool interactable = true;    ///< buttons, sliders and scroll bars below accept input
    bool blocksRaycasts = true;  ///< elements below can be hit by pointers
    bool ignoreParentGroups = false;

    /// This group folded into the state of the groups above it.
    GroupState Apply(GroupState above) const;
    /// The combined state of every group on `obj` and its parents.
    static GroupState StateOf(const SceneObject& obj);

    REFLECT_TYPE(CanvasGroup)
};

}  // namespace engine
