#include "game/core/LevelFinishPoint.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMaster.h"

REGISTER_COMPONENT(LevelFinishPoint)
void LevelFinishPoint::Reflect(engine::TypeBuilder<LevelFinishPoint>&) {}

void LevelFinishPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GameMaster* gm = GameMaster::instance()) gm->LoadNextLevel();
    else engine::Log::Warning("This level is missing a GameMaster!!!!!");
}
