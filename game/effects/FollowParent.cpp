#include "game/effects/FollowParent.h"

#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(FollowParent)
void FollowParent::Reflect(engine::TypeBuilder<FollowParent>& t) { t.Private("_offset", &FollowParent::_offset); }

void FollowParent::Awake() { _offset = transform().localPosition; }

void FollowParent::FixedUpdate() {
    // The parent's step carried the object's transform but not its own body: mark the transform as moved so
    // the body is put where the parent is now, before this step.
    transform().localPosition = _offset;
    transform().Touch();
}
