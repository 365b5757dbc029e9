#pragma once
// Spawns a copy of a template at its object's position when a scene event calls Generate.
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"

class TemplateGenerator : public engine::Behaviour {
public:
    std::shared_ptr<engine::Template> targetTemplate;  ///< what Generate copies

    /// Spawns targetTemplate at this object's world position with no rotation. Safe in physics callbacks.
    void Generate();

    REFLECT_TYPE(TemplateGenerator)
};
