#pragma once
// The hero's health bar. Its fill is the hero's health over its maximum, so every hit shows, and at or
// below lowHealthFraction it pulses towards lowHealthColor; its frame slides in or out along x by
// slideDistance at 100 UI units per second as isOnScreen asks (the dialog box and the boss hide and show
// it). On screens wider than 800 x 450 UI units both of its
// positions move right by half the extra width, clear of a phone's rounded corners.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Image;
class UIRect;
}  // namespace engine
namespace Player {
class PlayerHealth;
}

class HealthTextController : public engine::Behaviour {
public:
    static constexpr float kDesignWidth = 800;      ///< UI units of width the layout was drawn for
    static constexpr float kSlideSpeed = 100;       ///< UI units per second of scaled frame time
    static constexpr float kPulsePerSecond = 2.5f;  ///< low-health pulses per second of game time

    engine::Ref<engine::Image> healthBar;       ///< the filled image
    engine::Ref<engine::Image> healthBarFrame;  ///< the frame; the part that slides (its UIRect moves)
    bool isOnScreen = false;                    ///< true slides the bar in, false out; safe to set anywhere
    float targetX = 0;                          ///< UI units, the frame's anchored x when shown (set at wake)
    float hiddenX = 0;                          ///< UI units, the frame's anchored x when hidden (set at wake)
    float slideDistance = 60;                   ///< UI units between the shown and the hidden position
    float lowHealthFraction = 0.3f;             ///< at or below this part of the maximum the fill pulses
    engine::Color lowHealthColor{1, 1, 1, 1};   ///< what the fill pulses towards

    void Awake() override;
    void Update() override;

private:
    engine::Ref<Player::PlayerHealth> _player;
    engine::Ref<engine::UIRect> _frameRect;
    engine::Color _fillColor{1, 1, 1, 1};  // the fill's own colour, taken at wake
    REFLECT_TYPE(HealthTextController)
};
