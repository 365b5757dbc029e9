#pragma once
// The head boss "The Head": a head over seven magnetic floor fields that writes, sweeps and fires special
// shots announced by an equation, and blasts the hero with a random polarity. Its shield is the head's
// equation health; breaking it opens a dying window in which every right answer costs the boss one point of
// health. The fight runs on a BossStateMachine ticked every frame; the boss's clips call LightRandom and
// SetPalyerMagnetic by name, and the end of the death clip raises onDefeated once.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "game/bosses/BossStateMachine.h"
#include "game/bosses/MHBossStates.h"

namespace engine {
class AnimationController;
}
namespace Player {
class PlayerMagnetController;
}
class EnemyHealth;
class MagnetFieldController;

class MHBossController : public engine::Behaviour {
public:
    static constexpr int kFieldCount = 7;
    static constexpr float kFinishedTime = 0.99f;  ///< normalized time at which a clip counts as played

    engine::Ref<Player::PlayerMagnetController>
        PlayerMagnetController;  ///< the hero's polarity; found by the "Player" tag when empty
    std::vector<engine::Ref<MagnetFieldController>> fields;  ///< the seven floor fields, in floor order

private:
    BossStateMachine _stateMachine;
    engine::Ref<engine::AnimationController> _animator;
    engine::Ref<EnemyHealth> _enemyHealth;

public:
    engine::Ref<EnemyHealth> _attackEquation;  ///< shows the bit of each special shot; never struck

    int health = 10;  ///< right answers still needed
    bool isShieldOn = false;
    bool isPlayerOnMagnetic = false;            ///< the boss has given the hero a polarity
    bool isFieldAllOn = false;                  ///< the seventh field of the pattern is lit
    int fieldLightCount = 0;                    ///< fields of the current pattern still to light
    std::array<bool, kFieldCount> toBeLight{};  ///< the pattern: true = polarity 1
    /// Raised once, when the death clip has played: wire it to what ends the scene.
    engine::EventList onDefeated;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The boss's clip on layer 0 has played through.
    bool IsAnimationFinished() const;
    /// The boss's clip on layer 0 is `name` and has played through.
    bool IsParticularAnimationFinished(const char* name) const;

    /// Lights floor field `index` from the current pattern; a pattern lasts seven calls. For the clips.
    void LightRandom(int index);
    /// Gives the hero a random polarity and switches every field off. For the clips.
    void SetPalyerMagnetic();
    /// A wrong answer on the head closes the dying window. Wired to the head's wrongAnsEvent.
    void OnWrongAnswer();

    /// The running state's name ("Intro", "Idle", "Choose", "Dying" ...), for dumps, logs and tests.
    const char* StateName() const;
    /// Enters the state of that name at once; false when there is none. For tests and tools.
    bool JumpToState(std::string_view name);
    IBossState* StateNamed(std::string_view name) const;
    IMHBoss_DyingState* dyingState() const { return _dyingState; }
    // The state machine's states are its own, made at wake: a boss is never copied.
    MHBossController& operator=(const MHBossController&) = delete;

private:
    void OnEnemyDied();
    void FindHero();
    void BuildStates();
    engine::Ref<engine::SceneObject> FindDescendant(const char* name, bool last) const;

    template <class S, class... A> S* AddState(const char* name, A&&... args);

    struct NamedState {
        const char* name;
        std::unique_ptr<IBossState> state;
    };
    std::vector<NamedState> _states;
    IMHBoss_DyingState* _dyingState = nullptr;
    std::string _state;  // the running state's name, for state dumps
    engine::Ref<Player::PlayerController> _hero;
    REFLECT_TYPE(MHBossController)
};
