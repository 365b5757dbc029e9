#pragma once
// Sets off a blade blast at a moving part of the boss: the boss's clips call Blast by name, and the blast's
// pieces fly out from where the origin is at that moment, mirrored with it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

class BladeBlastSpawner : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> blast;    ///< the blast: a root whose children carry BladeBlastController
    engine::Ref<engine::SceneObject> origin;    ///< where it goes off; this object when empty

    void Blast();

    REFLECT_TYPE(BladeBlastSpawner)
};
