#pragma once
// The level-one boss's bars at the top right of the screen: health (answers still needed to defeat it) and
// shield. The frame slides in from the right at 100 UI units per second while isOnScreen is set and out
// again when it is cleared; on screens wider than 800 x 450 UI units it sits half the extra width further
// in, clear of a phone's rounded corners.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {
class Image;
class UIRect;
}  // namespace engine
class L1BossController;

class L1BossHealthTextController : public engine::Behaviour {
public:
    static constexpr float kDesignWidth = 800;           ///< UI units of width the layout was drawn for
    static constexpr float kSlideDistance = 72;          ///< UI units from the shown to the hidden position
    static constexpr float kSlideSpeed = 100;            ///< UI units per second of scaled frame time
    static constexpr float kShieldBarPart = 0.7384616f;  ///< the shield bar fills 48 of its art's 65 pixels

    engine::Ref<L1BossController> boss;  ///< found when it wakes
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::Image> shieldBar;
    engine::Ref<engine::Image> healthBarFrame;  ///< the part that slides (its UIRect moves)
    bool isOnScreen = false;
    float targetX = 0;  ///< UI units, the frame's anchored x when shown
    float hiddenX = 0;  ///< UI units, the frame's anchored x when hidden

    void Awake() override;
    void Update() override;

    /// The bars' fills for a boss state; a count or shield health of 0 or less gives an empty bar.
    static float HealthFill(int hitCount, int hitMaxCount);
    static float ShieldFill(int shieldHealth, int shieldHP);

private:
    engine::Ref<engine::UIRect> _frameRect;
    REFLECT_TYPE(L1BossHealthTextController)
};
