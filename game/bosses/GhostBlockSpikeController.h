#pragma once
// A spike fired by a ghost block: it flies straight along its own right direction (its rotation aims it)
// at moveSpeed, moving its transform directly; its body only carries the hurt area and never falls. It is
// removed after lifeTime seconds, so missed spikes do not pile up beyond the room.
#include "engine/data/Reflection.h"
#include "game/enemies/EnemyController.h"

class GhostBlockSpikeController : public EnemyController {
public:
    float moveSpeed = 3;  ///< world units per second along the spike's right direction
    float lifeTime = 6;   ///< seconds of game time from waking to removal; 0 or less: never

    GhostBlockSpikeController();
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    REFLECT_TYPE(GhostBlockSpikeController)
};
