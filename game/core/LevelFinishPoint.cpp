/*
 * Answers the first entry of an object tagged "Player" and leaves the scene change to the game
 * master.
 */
#include "game/core/LevelFinishPoint.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMaster.h"

REGISTER_COMPONENT(LevelFinishPoint)
void LevelFinishPoint::Reflect(engine::TypeBuilder<LevelFinishPoint>& t) {
    t.Private("_reached", &LevelFinishPoint::_reached);
}

void LevelFinishPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player") || _reached) return;
    if (GameMaster* gm = GameMaster::instance()) {
        // Set only when a game master exists; without one, each new entry warns again.
        _reached = true;
        gm->LoadNextLevel();
    } else engine::Log::Warning("This level is missing a GameMaster!!!!!");
}
