/*
 * Checks who entered and whether the build index exists, then starts the load itself without the
 * game master. One flag, set by a started load or a bad index, silences later touches.
 */
#include "game/core/LoadSceneOnTouch.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Scenes.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(LoadSceneOnTouch)
void LoadSceneOnTouch::Reflect(engine::TypeBuilder<LoadSceneOnTouch>& t) {
    t.Field("buildIndex", &LoadSceneOnTouch::buildIndex);
    t.Private("_requested", &LoadSceneOnTouch::_requested);
}

void LoadSceneOnTouch::OnTriggerEnter(engine::Collider& other) {
    if (_requested || !other.sceneObject().CompareTag("Player")) return;
    if (buildIndex < 0 || buildIndex >= engine::Scenes::sceneCountInBuild()) {
        // Asking anyway would only repeat the engine's error on every touch; say where it comes from once.
        engine::Log::Error("LoadSceneOnTouch on " + sceneObject().Path() + ": no scene at build index " +
                           std::to_string(buildIndex));
        _requested = true;
        return;
    }
    // A null result leaves the flag clear, so the hero can leave and enter again for another try.
    _requested = engine::Scenes::LoadAsync(buildIndex) != nullptr;
}
