#pragma once
// ColliderView: the debug picture of every physics shape, drawn over the frame while the renderer's
// collider display is on (F1): static shapes green, moving ones cyan, triggers yellow. A system of its own,
// so the renderer knows nothing of physics.
#include "engine/core/Runtime.h"

namespace engine {

class ColliderView : public System {
public:
    void OnSceneLoaded() override { Attach(); }
    void BeforeRender() override { Attach(); }

private:
    // Systems are made in no set order, so the pass is added once the render system can be found.
    void Attach();

    bool attached_ = false;
};

}  // namespace engine
