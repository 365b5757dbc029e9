#pragma once
// Sets off the boss's effects (a blade blast, the death explosions) at moving parts of it: the boss's clips
// call Spawn with an effect's name, and the effect goes off where its origin is at that moment, mirrored
// with it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

struct BossEffect {
    std::string name;
    std::shared_ptr<engine::Template> effect;
    engine::Ref<engine::SceneObject> origin;  ///< where it goes off; the spawner's object when empty
    static void Reflect(engine::TypeBuilder<BossEffect>& t);
};

class BossEffectSpawner : public engine::Behaviour {
public:
    std::vector<BossEffect> effects;

    /// Spawns the effect of that name; an unknown name or a missing template is logged.
    void Spawn(const std::string& name);

    REFLECT_TYPE(BossEffectSpawner)
};
