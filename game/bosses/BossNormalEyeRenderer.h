#pragma once
// The presentation of a boss's eye: like every enemy renderer it flashes on a shield hit, but the flash
// takes in every sprite the eye is drawn with (ball, lid, pupil), each going back to its own material.
#include <memory>
#include <vector>

#include "game/enemies/EnemyRenderer.h"

class BossNormalEyeRenderer : public EnemyRenderer {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> eyes;  ///< the eye's sprites

    /// Base waking, then remembers each eye sprite's own material.
    void Awake() override;
    void OnDisable() override;
    /// Every eye sprite shows the flash for kBlinkTime, then its own material again.
    engine::Routine Blink() override;
    /// Starts one flash; for animation clips and data-wired events.
    void BlinkOnCall();

private:
    void Restore();
    std::vector<std::shared_ptr<engine::Material>> _normalMaterials;  // one per entry of eyes
    REFLECT_TYPE(BossNormalEyeRenderer)
};
