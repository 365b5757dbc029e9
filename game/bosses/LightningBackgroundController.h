#pragma once
// Lightning over a backdrop: on start every animated piece of this object and its descendants is given the
// animation bool "Lightning" at random, once, so the pieces flash out of step with each other. With the
// player's "Flashes" setting off every piece only hums; switching it back on lights the pieces rolled lit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class AnimationController;
}

class LightningBackgroundController : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

private:
    struct Piece {
        engine::Ref<engine::AnimationController> animator;
        bool rolledLit = false;
    };
    std::vector<Piece> _pieces;
    void Apply();
    REFLECT_TYPE(LightningBackgroundController)
};
