#pragma once
// A hint area: when the hero's body (an object on layer "Player") enters it, the scene's hint line shows
// hintString for hintTime seconds. Entering again restarts the time; other layers (the hero dropping
// through a platform on "PlayerDownPlatform", blades, enemies) show nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace engine {
class Collider;
}

class HintSetter : public engine::Behaviour {
public:
    std::string hintString = "Enter the hint here!";
    float hintTime = 5;  ///< seconds of game time the hint stays on

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _playerLayer = -1;
    REFLECT_TYPE(HintSetter)
};
