#pragma once
// Keeps exactly one copy of an enemy template alive at its position: whenever there is no live copy (none
// made yet, or the last one was destroyed), it spawns one on the next frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

namespace engine {
class SceneObject;
}

class EnemySpawn : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> enemy;      ///< what to keep alive
    engine::Ref<engine::SceneObject> enemyClone;  ///< the live copy, or none

    void Update() override;

private:
    bool _warned = false;  // a missing or broken template is reported once, not every frame

    REFLECT_TYPE(EnemySpawn)
};
