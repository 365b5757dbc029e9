#pragma once
// The flyer's presentation: its art faces left, so every frame the visual root is mirrored by the opposite
// of the facing. When the graph has a "HasTarget" bool it also learns whether the flyer is homing in, so it
// can look like it.
#include "game/enemies/EnemyRenderer.h"

class EnemyController;
class FlyEnemyController;

class FlyEnemyRenderer : public EnemyRenderer {
public:
    /// Base waking, then finds the EnemyController on this object.
    void Awake() override;
    void Update() override;

private:
    engine::Ref<EnemyController> _enemyController;
    engine::Ref<FlyEnemyController> _flyController;  // the same controller when it is a flyer

    REFLECT_TYPE(FlyEnemyRenderer)
};
