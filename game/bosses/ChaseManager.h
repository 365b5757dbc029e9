#pragma once
// The chase: a pursuer moves right behind the hero at a speed set by how far behind it is (slow when close,
// fast when far, so it can neither be outrun for good nor catch a hero who keeps going), rides at the
// camera's height, and stops at the finish point. Starting it swaps the music and spawns the course's
// obstacles; the hero's death calls it off stopInterval seconds later, putting everything back so a retry
// from the checkpoint before the start trigger is the same chase again.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"

namespace engine {
class AudioClip;
class Template;
}  // namespace engine
namespace Player {
class PlayerHealth;
}

class ChaseManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> chaser;       ///< the pursuer; inactive except during a chase
    engine::Ref<engine::SceneObject> player;       ///< the object tagged "Player", found by StartChase
    engine::Ref<engine::SceneObject> targetCam;    ///< height reference; the main camera when empty
    engine::Ref<engine::SceneObject> finishPoint;  ///< the pursuer stops once its x reaches this x
    float normalChaseSpeed = 1;                    ///< world units per second at a middle distance
    float closeChaseSpeed = 0.5f;                  ///< world units per second when close behind
    float farChaseSpeed = 4;                       ///< world units per second when far behind
    float chaseFarDistance = 10;                   ///< world units; from here on the pursuer is far behind
    float chaseCloseDistance = 5;                  ///< world units; below this it is close behind
    float acceleration = 0.1f;                     ///< world units per second, per second
    float yOffset = 0.5f;                          ///< world units above the camera's height
    float stopInterval = 3;                        ///< seconds of game time from the hero's death to the call-off
    bool isChaseing = false;
    float currentSpeed = 0;               ///< world units per second; every chase starts at the scene's value
    engine::Vec3 startPosition{0, 0, 0};  ///< the pursuer's position when the chase started
    bool isStopping = false;              ///< the hero died: the speed is frozen
    std::shared_ptr<engine::Template> chaseObstacles;
    engine::Ref<engine::SceneObject> chaseObstaclesInstance;
    std::shared_ptr<engine::AudioClip> chaseBGM;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts the chase (wired to the start trigger); logs and does nothing while one runs.
    void StartChase();
    /// Calls the chase off: the pursuer vanishes back to its start and the obstacles go. No-op when idle.
    void StopChase();
    /// The hero died: freeze the speed, call the chase off after stopInterval seconds.
    void StopChaseEvent();

    /// The speed the pursuer aims at, `distance` world units behind the hero.
    float TargetSpeed(float distance) const;

private:
    engine::Routine StopChaseAfterInterval(int chase);
    void Unsubscribe();

    engine::Ref<Player::PlayerHealth> _playerHealth;
    float _startSpeed = 0;  // currentSpeed as the scene set it: where every chase begins
    int _chaseNumber = 0;   // counts the starts, so a call-off waiting for one chase spares the next
    REFLECT_TYPE(ChaseManager)
};
