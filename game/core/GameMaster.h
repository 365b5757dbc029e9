#pragma once
// GameMaster: the one object that lives for the whole run. It chains scenes by build index with a full-screen
// fade, remembers the last checkpoint and handles the hero's death: reload the scene, or fade out, put the
// hero back at the checkpoint with full health and fade in again.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"

namespace engine {
class Image;
class Material;
}  // namespace engine
namespace Player {
class PlayerHealth;
}

class GameMaster : public engine::Behaviour {
public:
    static constexpr float kDeathWait = 5;     ///< seconds from the death to the fade-out
    static constexpr float kRespawnPause = 1;  ///< seconds between moving the hero and the fade-in

    float transitionTime = 3;             ///< seconds of each fade, and the wait before a level change
    engine::Vec2 lastCheckPointPosition;  ///< where the hero respawns, world units
    bool hasCheckPointPosition = false;
    bool reloadOnDeath = false;
    bool playMusicOnReload = false;
    engine::Ref<engine::Image> transitionImage;  ///< the full-screen fade overlay

    /// The surviving game master, or null.
    static GameMaster* instance();

    void LoadNextLevel();
    void ReloadLevel();
    /// Loads the active scene again and puts the hero at the last checkpoint reached (the pause panel).
    void RestartFromCheckPoint();
    /// Fades to the scene named "TitleScene".
    void LoadTitle();
    /// Fades to the furthest level reached (GameSettings::furthestLevel); false when there is none.
    bool ContinueGame();
    /// Checkpoints taken in the active scene, by position: a restart from the pause panel loads the scene
    /// again, and the checkpoints already taken come back lit.
    void NoteCheckPointTaken(engine::Vec2 position);
    bool CheckPointTaken(engine::Vec2 position) const;
    /// A build index the title may continue from: the furthest level reached, when it is still in the build.
    static int ContinueLevel();
    engine::Routine SceneTransition(bool isIn, float waitTime);
    engine::Routine LoadLevel(int levelIndex, float waitTime);
    engine::Routine WaitAndReloadLevel(float waitTime);
    /// The overlay's current "_FadeAmount" (-0.1 covered, 1 clear).
    float fadeAmount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(const engine::Runtime::SceneInfo& scene);
    void RememberProgress(const engine::Runtime::SceneInfo& scene);
    void OnSceneLoadFailed(const engine::Runtime::SceneInfo& scene, const std::string& reason);
    void SetFade(float amount);

    engine::Ref<Player::PlayerHealth> playerHealth;
    std::shared_ptr<engine::Material> transitionMat;
    int _fadeId = 0;
    int _restartScene = -1;  // a restart's scene and checkpoint, for when it has loaded
    engine::Vec2 _restartPosition;
    std::vector<engine::Vec2> _takenCheckPoints;  // of _takenScene; kept only through a restart
    int _takenScene = -1;
    float _fade = 1;
    REFLECT_TYPE(GameMaster)
};
