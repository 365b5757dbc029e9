#pragma once
// CircuitFixture: logic circuits built from the game's own templates, a blade to strike blocks with, and
// helpers to read which state each node shows.
#include <string>
#include <string_view>

#include "engine/animation/AnimationController.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/circuits/GateController.h"
#include "game/circuits/InputBlock.h"
#include "game/circuits/LogicGate.h"
#include "game/combat/PlayerAttack.h"
#include "support/EngineFixture.h"

namespace circuittest {

/// A blade far from everything: the tests hand its collider to the trigger handlers themselves.
inline const char* kBlade = R"(
  - name: Blade
    position: [-50, 0]
    components: [PlayerAttack]
    children:
      - {name: Edge, components: [{BoxCollider: {size: [1, 1], isTrigger: true}}]}
)";

class CircuitFixture : public gctest::EngineFixture {
protected:
    /// Strikes `block` with the blade carrying `category` (0 Zero, 1 One, 2 no bit).
    void Strike(std::string_view block, int category) {
        Find("Blade")->GetComponent<Player::PlayerAttack>()->AttackCategory = category;
        Get<InputBlock>(block)->OnTriggerEnter(*Find("Blade/Edge")->GetComponent<engine::Collider>());
    }
    /// The state layer 0 of a node's animator is in.
    bool Shows(std::string_view node, std::string_view state) {
        engine::SceneObject* o = Find(node);
        auto* a = o ? o->GetComponent<engine::AnimationController>() : nullptr;
        return a && a->GetCurrentStateInfo(0).IsName(state);
    }
    /// Runs frames until `done` holds (at most `seconds`); returns the frames it took, or -1.
    template <class F> int FramesUntil(F done, float seconds = 5) {
        const int cap = static_cast<int>(seconds * 60);
        for (int i = 0; i <= cap; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return -1;
    }
};

}  // namespace circuittest
