/*
 * Carries the level flow across scenes: fades, loads, deaths, checkpoints and saved progress. One
 * instance outlives scene changes, and callers reach it through instance(). A load runs as a
 * routine that prepares the scene, waits, fades out and then asks for the change; OnSceneLoaded
 * fades back in and hooks up the new hero. A restart leaves its target in _restartScene and
 * _restartPosition before the load, and OnSceneLoaded uses that note up.
 */
#include "game/core/GameMaster.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Scenes.h"
#include "engine/physics/Body.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerHealth.h"

using namespace engine;

namespace {
Ref<GameMaster> g_instance;
}

REGISTER_COMPONENT(GameMaster)
void GameMaster::Reflect(TypeBuilder<GameMaster>& t) {
    t.Field("transitionTime", &GameMaster::transitionTime);
    t.Field("lastCheckPointPosition", &GameMaster::lastCheckPointPosition);
    t.Field("hasCheckPointPosition", &GameMaster::hasCheckPointPosition);
    t.Field("reloadOnDeath", &GameMaster::reloadOnDeath);
    t.Field("playMusicOnReload", &GameMaster::playMusicOnReload);
    t.Field("transitionImage", &GameMaster::transitionImage);
    t.Private("playerHealth", &GameMaster::playerHealth);
    t.Private("_fade", &GameMaster::_fade);
    t.Operation("LoadNextLevel", &GameMaster::LoadNextLevel);
    t.Operation("ReloadLevel", &GameMaster::ReloadLevel);
}

GameMaster* GameMaster::instance() { return g_instance.get(); }

void GameMaster::Awake() {
    if (!g_instance) {
        g_instance = this;
        // The object must outlive its scene, because the routine that asks for a load and the
        // handler that fades back in both belong to it.
        KeepAcrossScenes(&sceneObject());
    } else if (g_instance.get() != this) {
        // A later scene's game master only sets the death mode from its scene on.
        g_instance->reloadOnDeath = reloadOnDeath;
        g_instance->playMusicOnReload = playMusicOnReload;
        Destroy(&sceneObject());
    }
    _fadeId = Material::PropertyToID("_FadeAmount");
    if (transitionImage) transitionMat = transitionImage->GetMaterial();
}

void GameMaster::OnEnable() {
    runtime().sceneLoaded.Subscribe(this, &GameMaster::OnSceneLoaded);
    runtime().sceneLoadFailed.Subscribe(this, &GameMaster::OnSceneLoadFailed);
}
void GameMaster::OnDisable() {
    runtime().sceneLoaded.Unsubscribe(this, &GameMaster::OnSceneLoaded);
    runtime().sceneLoadFailed.Unsubscribe(this, &GameMaster::OnSceneLoadFailed);
}

// The scene faded out for a scene that could not be built: fade back in, so the player is not left in the dark.
void GameMaster::OnSceneLoadFailed(const Runtime::SceneInfo&, const std::string&) {
    StartRoutine(SceneTransition(true, transitionTime));
}

void GameMaster::OnSceneLoaded(const Runtime::SceneInfo& scene) {
    StartRoutine(SceneTransition(true, transitionTime));
    int restart = _restartScene;
    // Cleared at once, so that the note serves one load and a later death reload is not mistaken
    // for a restart.
    _restartScene = -1;
    // Only a restart brings the taken checkpoints back; a death reload or any other load starts afresh.
    if (restart < 0 || restart != scene.buildIndex) {
        _takenCheckPoints.clear();
        _takenScene = -1;
    }
    SceneObject* hero = runtime().FindWithTag("Player");
    if (!hero) return;
    RememberProgress(scene);
    playerHealth = hero->GetComponent<Player::PlayerHealth>();
    if (restart >= 0 && restart == scene.buildIndex) {
        // The hero is moved before its position is read below, so after a restart the respawn
        // point is the checkpoint. On other loads it is where the scene placed the hero, which
        // serves a death before any checkpoint.
        hero->transform.SetPosition(Vec3{_restartPosition.x, _restartPosition.y, 0});
        hasCheckPointPosition = true;
    }
    lastCheckPointPosition = hero->transform.position().xy();
    if (playerHealth) playerHealth->OnDie.Subscribe(this, &GameMaster::ReloadLevel);
}

void GameMaster::SetFade(float amount) {
    _fade = amount;
    if (transitionMat) transitionMat->SetFloat(_fadeId, amount);
}

float GameMaster::fadeAmount() const { return _fade; }

// Fading in runs from -0.1 to 1 and fading out from 1 to -0.1; halfway in, the amount is -0.1 +
// 1.1 * 0.5 = 0.45. It counts scaled time, which is why the pause panel sets the time scale back
// to 1 before it asks for a load.
Routine GameMaster::SceneTransition(bool isIn, float waitTime) {
    const float start = isIn ? -0.1f : 1.f;
    const float change = isIn ? 1.1f : -1.1f;
    SetFade(start);
    float timer = 0;
    while (timer < waitTime) {
        timer += Time::deltaTime();
        // The clamp makes a long last frame end exactly on the final amount, which then stands for
        // one frame before the caller goes on.
        SetFade(start + change * math::Clamp01(timer / waitTime));
        co_await NextFrame();
    }
}

Routine GameMaster::LoadLevel(int levelIndex, float waitTime) {
    // A scene outside the build (a test scene) can still be reloaded by its file.
    const std::string file = levelIndex >= 0 ? std::string() : runtime().activeScene().path;
    // Built meanwhile, so the frame that changes scenes does not build it.
    if (levelIndex >= 0) Scenes::Prepare(levelIndex);
    else Scenes::Prepare(file);
    co_await WaitForSeconds(waitTime);
    co_await SceneTransition(false, transitionTime);
    // A restart of scene 3 finds 3 in _restartScene and keeps the list. A death reload of scene 3
    // finds -1 and drops it before the new checkpoints can ask for it in Start.
    if (levelIndex != _restartScene) {
        _takenCheckPoints.clear();
        _takenScene = -1;
    }
    if (levelIndex >= 0) Scenes::LoadAsync(levelIndex);
    else Scenes::LoadAsync(file);
}

void GameMaster::NoteCheckPointTaken(Vec2 position) {
    const int scene = runtime().activeScene().buildIndex;
    // The list holds positions of one scene only, since the same coordinates in another scene mean
    // a different checkpoint.
    if (scene != _takenScene) _takenCheckPoints.clear();
    _takenScene = scene;
    _takenCheckPoints.push_back(position);
}

// A reloaded scene has new objects, so a checkpoint is recognised by its place, within 0.01 units.
bool GameMaster::CheckPointTaken(Vec2 position) const {
    if (runtime().activeScene().buildIndex != _takenScene) return false;
    for (const Vec2& p : _takenCheckPoints)
        if (Vec2::Distance(p, position) < 0.01f) return true;
    return false;
}

void GameMaster::LoadNextLevel() {
    hasCheckPointPosition = false;
    const auto& scene = runtime().activeScene();
    // An index of -1 would give 0 here and pass the range check, so scenes outside the build are
    // turned away on their own. With five scenes, index 4 gives 5 and is refused by the second
    // check.
    int next = scene.buildIndex + 1;
    // Fading out into a scene that does not exist would leave the player on a black screen.
    if (scene.buildIndex < 0) {
        Log::Error("LoadNextLevel: scene '" + scene.name + "' is not in the build");
        return;
    }
    if (next >= Scenes::sceneCountInBuild()) {
        Log::Error("LoadNextLevel: no scene after build index " + std::to_string(scene.buildIndex));
        return;
    }
    StartRoutine(LoadLevel(next, transitionTime));
}

// Answers the hero's OnDie. Depending on reloadOnDeath, either the whole scene is loaded again or
// the hero alone is put back in the scene as it stands.
void GameMaster::ReloadLevel() {
    if (MusicPlayer* music = MusicPlayer::instance()) music->Stop();
    if (auto* sound = sceneObject().GetComponentInChildren<RandomAudioPlayer>(true)) sound->PlayRandomSound();
    if (reloadOnDeath) StartRoutine(LoadLevel(runtime().activeScene().buildIndex, kDeathWait));
    else StartRoutine(WaitAndReloadLevel(kDeathWait));
}

Routine GameMaster::WaitAndReloadLevel(float waitTime) {
    co_await WaitForSeconds(waitTime);
    co_await SceneTransition(false, transitionTime);
    // The hero is moved and healed while the screen is faded out. It may be gone after any of the
    // waits, so the reference is tested again before its object is switched on at the end.
    if (playerHealth) {
        SceneObject& hero = playerHealth->sceneObject();
        Log::Info(hero.name);
        hero.transform.SetPosition(Vec3{lastCheckPointPosition.x, lastCheckPointPosition.y, 0});
        // The hero comes back still, not with the knock-back it died with.
        if (auto* body = hero.GetComponent<Body>()) body->SetVelocity({0, 0});
        playerHealth->Heal(playerHealth->maxHealth);
    }
    co_await WaitForSeconds(kRespawnPause);
    co_await SceneTransition(true, transitionTime);
    if (playerHealth) playerHealth->sceneObject().SetActive(true);
    if (MusicPlayer* music = MusicPlayer::instance(); music && playMusicOnReload) music->Play();
}

void GameMaster::RememberProgress(const Runtime::SceneInfo& scene) {
    // A scene with the hero in it is a place to come back to; the title and the cut-scenes have none.
    GameSettings& settings = GameSettings::instance();
    // The saved level only grows, so playing an earlier level again does not lower it.
    if (scene.buildIndex <= settings.furthestLevel) return;
    settings.furthestLevel = scene.buildIndex;
    GameSettings::Commit();
}

void GameMaster::RestartFromCheckPoint() {
    const auto& scene = runtime().activeScene();
    if (hasCheckPointPosition) {
        // Must be set before LoadLevel runs, which reads it to decide whether the taken
        // checkpoints survive. Without a checkpoint position the scene simply starts over.
        _restartScene = scene.buildIndex;
        _restartPosition = lastCheckPointPosition;
    }
    // A death reload or fade still under way would otherwise carry on beside the restart and ask
    // for a load of its own.
    StopAllRoutines();
    StartRoutine(LoadLevel(scene.buildIndex, 0));
}

void GameMaster::LoadTitle() {
    Runtime::SceneInfo title;
    std::string error;
    // A negative index must not get through, because LoadLevel would take it to mean the active
    // scene.
    if (!Scenes::Resolve("TitleScene", title, error) || title.buildIndex < 0) {
        Log::Error("LoadTitle: " + (error.empty() ? std::string("TitleScene is not in the build") : error));
        return;
    }
    hasCheckPointPosition = false;
    StopAllRoutines();
    StartRoutine(LoadLevel(title.buildIndex, 0));
}

int GameMaster::ContinueLevel() {
    int level = GameSettings::instance().furthestLevel;
    // Level 0 does not count as progress, and a saved index beyond the build is refused: with five
    // scenes, 1 to 4 can be continued.
    return level > 0 && level < Scenes::sceneCountInBuild() ? level : -1;
}

// True means the load was started, not that the scene is there yet.
bool GameMaster::ContinueGame() {
    int level = ContinueLevel();
    if (level < 0) return false;
    hasCheckPointPosition = false;
    StartRoutine(LoadLevel(level, 0));
    return true;
}
