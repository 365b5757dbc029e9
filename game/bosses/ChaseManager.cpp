/*
 * Drives a pursuer along x after the player. StartChase gathers what the run needs, subscribes to
 * the player's death and sets isChaseing, which lets Update move the chaser. A death goes through
 * StopChaseEvent to a delayed routine and on to StopChase, which hides the chaser, puts it back
 * and removes the obstacles; StopChase can also be called directly. The _chaseNumber count ties a
 * waiting routine to the run it was started for.
 */
#include "game/bosses/ChaseManager.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "game/player/PlayerHealth.h"

REGISTER_COMPONENT(ChaseManager)

void ChaseManager::Reflect(engine::TypeBuilder<ChaseManager>& t) {
    t.Field("chaser", &ChaseManager::chaser);
    t.Field("player", &ChaseManager::player);
    t.Field("targetCam", &ChaseManager::targetCam);
    t.Field("finishPoint", &ChaseManager::finishPoint);
    t.Field("normalChaseSpeed", &ChaseManager::normalChaseSpeed);
    t.Field("closeChaseSpeed", &ChaseManager::closeChaseSpeed);
    t.Field("farChaseSpeed", &ChaseManager::farChaseSpeed);
    t.Field("chaseFarDistance", &ChaseManager::chaseFarDistance);
    t.Field("chaseCloseDistance", &ChaseManager::chaseCloseDistance);
    t.Field("acceleration", &ChaseManager::acceleration);
    t.Field("yOffset", &ChaseManager::yOffset);
    t.Field("stopInterval", &ChaseManager::stopInterval);
    t.Private("isChaseing", &ChaseManager::isChaseing);
    t.Field("currentSpeed", &ChaseManager::currentSpeed);
    t.Private("startPosition", &ChaseManager::startPosition);
    t.Private("isStopping", &ChaseManager::isStopping);
    t.Field("chaseObstacles", &ChaseManager::chaseObstacles);
    t.Private("chaseObstaclesInstance", &ChaseManager::chaseObstaclesInstance);
    t.Field("chaseBGM", &ChaseManager::chaseBGM);
    t.Private("_startSpeed", &ChaseManager::_startSpeed);
    t.Private("_chaseNumber", &ChaseManager::_chaseNumber);
    t.Operation("StartChase", &ChaseManager::StartChase);
    t.Operation("StopChase", &ChaseManager::StopChase);
}

// currentSpeed is both a scene setting and the running value, so the setting is saved before a
// chase changes it.
void ChaseManager::Awake() { _startSpeed = currentSpeed; }

// With the default distances of 5 and 10, a gap of 4 gives the close speed, exactly 5 the normal
// one and exactly 10 the far one.
float ChaseManager::TargetSpeed(float distance) const {
    if (distance < chaseCloseDistance) return closeChaseSpeed;
    if (distance < chaseFarDistance) return normalChaseSpeed;
    return farChaseSpeed;
}

void ChaseManager::StartChase() {
    if (isChaseing) {
        engine::Log::Info("Already chaseing");
        return;
    }
    if (!chaser) {
        engine::Log::Error("Chaser is null");
        return;
    }
    // Looked up at each start, replacing whatever the player field held.
    engine::SceneObject* hero = runtime().FindWithTag("Player");
    player = hero;
    if (!hero) {
        engine::Log::Error("Player is null");
        return;
    }
    engine::Log::Info("StartChase");
    if (engine::MusicPlayer* music = engine::MusicPlayer::instance()) {
        music->ChangeMusic(chaseBGM);
        music->PlayMusic();
        music->Unmute();
    }
    if (!targetCam) {
        if (engine::Camera* cam = engine::Camera::main()) targetCam = &cam->sceneObject();
    }
    _playerHealth = hero->GetComponent<Player::PlayerHealth>();
    // The isChaseing check above keeps a running chase from subscribing twice; StopChase and
    // OnDestroy undo this.
    if (_playerHealth) _playerHealth->OnDie.Subscribe(this, &ChaseManager::StopChaseEvent);
    chaser->SetActive(true);
    isChaseing = true;
    ++_chaseNumber;
    // Must be read before Update first moves the chaser, as StopChase returns it here.
    startPosition = chaser->transform.position();
    isStopping = false;
    // A retry is the same chase as the first try, not one that starts at the speed the last one died at.
    currentSpeed = _startSpeed;
    if (chaseObstacles) chaseObstaclesInstance = engine::Spawn(chaseObstacles, {0, 0, 0});
}

void ChaseManager::Update() {
    if (!isChaseing || !chaser) return;
    engine::Transform& t = chaser->transform;
    engine::Vec3 p = t.position();
    if (player) {
        // Only the gap in x counts, without its sign; height plays no part.
        float d = std::abs(player->transform.position().x - p.x);
        float target = TargetSpeed(d);
        if (!isStopping) {
            float step = acceleration * engine::Time::deltaTime();
            // Landing on the target within one step avoids swinging around it. At acceleration 0.1
            // and a 0.02 s frame the step is 0.002, so going from speed 1 to 4 takes 30 seconds.
            if (std::abs(target - currentSpeed) <= step) currentSpeed = target;
            else currentSpeed += target > currentSpeed ? step : -step;
        }
    }
    // Comes after the easing, which would otherwise lift the speed from 0 again each frame.
    if (finishPoint && p.x >= finishPoint->transform.position().x) currentSpeed = 0;
    p.x += currentSpeed * engine::Time::deltaTime();
    if (targetCam) p.y = targetCam->transform.position().y + yOffset;
    t.SetPosition(p);
}

void ChaseManager::StopChaseEvent() {
    // A repeated death event finds isStopping set, so one chase starts only one countdown.
    if (!isChaseing || isStopping) return;
    isStopping = true;
    StartRoutine(StopChaseAfterInterval(_chaseNumber));
}

// The number is passed by value, so the routine keeps that of its own chase while the member
// counts on. If the chase was stopped and no other started, the numbers still match and StopChase
// returns at its idle check.
engine::Routine ChaseManager::StopChaseAfterInterval(int chase) {
    co_await engine::WaitForSeconds(stopInterval);
    // The scene may have called this chase off meanwhile and started the next; that one runs on.
    if (chase == _chaseNumber) StopChase();
}

void ChaseManager::StopChase() {
    if (!chaser) {
        engine::Log::Error("Chaser is null");
        return;
    }
    // Before any start there is no start position to go back to, and nothing to remove.
    if (!isChaseing) return;
    chaser->SetActive(false);
    isChaseing = false;
    isStopping = false;
    Unsubscribe();
    chaser->transform.SetPosition(startPosition);
    if (chaseObstaclesInstance) engine::Destroy(chaseObstaclesInstance.get());
    chaseObstaclesInstance = nullptr;
}

// Clearing the reference makes a second call do nothing, as when OnDestroy follows StopChase.
void ChaseManager::Unsubscribe() {
    if (_playerHealth) _playerHealth->OnDie.Unsubscribe(this, &ChaseManager::StopChaseEvent);
    _playerHealth = nullptr;
}

// A chase may still be running when this component goes; without this the player's event would
// keep a handler to a destroyed object.
void ChaseManager::OnDestroy() { Unsubscribe(); }
