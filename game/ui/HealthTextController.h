#pragma once
// The hero's health bar. Its fill follows the hero's health (6/97 of the bar per health point, so 16 points
// and a bit fill it); its frame slides in or out along x at 100 UI units per second as isOnScreen asks
// (the dialog box and the boss hide and show it). On screens wider than 800 x 450 UI units both of its
// positions move right by half the extra width, clear of a phone's rounded corners.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine { class Image; class UIRect; }
namespace Player { class PlayerHealth; }

class HealthTextController : public engine::Behaviour {
public:
    static constexpr float kDesignWidth = 800;    ///< UI units of width the layout was drawn for
    static constexpr float kSlideDistance = 60;   ///< UI units between the shown and the hidden position
    static constexpr float kSlideSpeed = 100;     ///< UI units per second of scaled frame time
    static constexpr float kFillPerHealth = 6.f / 97.f;  ///< part of the bar one health point fills

    engine::Ref<engine::Image> healthBar;       ///< the filled image
    engine::Ref<engine::Image> healthBarFrame;  ///< the frame; the part that slides (its UIRect moves)
    bool isOnScreen = false;                    ///< true slides the bar in, false out; safe to set anywhere
    float targetX = 0;                          ///< UI units, the frame's anchored x when shown (set at wake)
    float hiddenX = 0;                          ///< UI units, the frame's anchored x when hidden (set at wake)

    void Awake() override;
    void Update() override;

private:
    engine::Ref<Player::PlayerHealth> _player;
    engine::Ref<engine::UIRect> _frameRect;
    REFLECT_TYPE(HealthTextController)
};
