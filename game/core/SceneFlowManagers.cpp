/*
 * Small receivers that scene events call by the operation names registered here. Both managers
 * reach the next level through one helper, which only warns when the scene has no game master. The
 * cut-scene manager also passes trigger names on to the animation controller on its own object.
 */
#include "game/core/SceneFlowManagers.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"
#include "game/core/GameMaster.h"

using namespace engine;

namespace {
void NextLevel(const char* who) {
    if (GameMaster* gm = GameMaster::instance()) gm->LoadNextLevel();
    else Log::Warning(std::string(who) + ": this scene has no GameMaster");
}
}  // namespace

REGISTER_COMPONENT(TransitionSceneManager)
void TransitionSceneManager::Reflect(TypeBuilder<TransitionSceneManager>& t) {
    t.Operation("LoadNextLevel", &TransitionSceneManager::LoadNextLevel);
}

// The music fade is asked for even when no game master was found to change the level.
void TransitionSceneManager::LoadNextLevel() {
    NextLevel("TransitionSceneManager");
    if (MusicPlayer* music = MusicPlayer::instance()) music->Mute(kMusicFade);
}

REGISTER_COMPONENT(CutSceneManager)
void CutSceneManager::Reflect(TypeBuilder<CutSceneManager>& t) {
    t.Private("_animator", &CutSceneManager::_animator);
    t.Operation("SetAnimatorTrigger", &CutSceneManager::SetAnimatorTrigger);
    t.Operation("CutSceneFinished", &CutSceneManager::CutSceneFinished);
}

// Looked up once at wake; without a controller, each SetAnimatorTrigger call logs the object's
// path and does nothing else.
void CutSceneManager::Awake() { _animator = GetComponent<AnimationController>(); }

void CutSceneManager::SetAnimatorTrigger(const std::string& name) {
    if (_animator) _animator->SetTrigger(name);
    else Log::Warning("CutSceneManager: no animation controller on " + sceneObject().Path());
}

void CutSceneManager::CutSceneFinished() { NextLevel("CutSceneManager"); }
