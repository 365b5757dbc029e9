/*
 * Spawns a template copy on request; Generate is registered as a named operation so that data can
 * refer to it.
 */
#include "game/effects/TemplateGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

REGISTER_COMPONENT(TemplateGenerator)
void TemplateGenerator::Reflect(engine::TypeBuilder<TemplateGenerator>& t) {
    t.Field("targetTemplate", &TemplateGenerator::targetTemplate);
    t.Operation("Generate", &TemplateGenerator::Generate);
}

void TemplateGenerator::Generate() {
    // An unset template is reported with the object's path and nothing is spawned.
    if (!targetTemplate) {
        engine::Log::Warning("TemplateGenerator on " + sceneObject().Path() + " has no template to generate");
        return;
    }
    engine::Spawn(targetTemplate, transform().position(), 0);
}
