#pragma once
// Switch: a target any hero blade triggers, whatever its bit. It runs the operations wired to it and shows
// its "on" picture for `interval` seconds, which is also its cool-down.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class Switch : public engine::Behaviour {
public:
    float interval = 1;        ///< seconds of cool-down, and of the "on" picture
    float nextAvailable = -1;  ///< game time of the next accepted trigger
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> onSprite, offSprite;
    engine::EventList OnAttacked;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine ShowOn();
    REFLECT_TYPE(Switch)
};
