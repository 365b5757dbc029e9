#pragma once
// Equation health: the shield or logic equation that decides how an enemy (or a door, ghost block or boss
// part) falls. A shield wears down under any blow; an equation over two bits falls only to a strong blow of
// the bit that equals its result, and the other bit is a wrong answer that listeners react to.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"

namespace Player {
class PlayerAttack;
}

namespace engine {
class Collider;
}
class EquationRenderer;
class EnemyController;
class EnemyRenderer;
class RandomAudioPlayer;

class EnemyHealth : public engine::Behaviour {
public:
    enum class OperationType { NOT = 0, AND = 1, OR = 2, XOR = 3 };
    enum class EnemyType { Shield = 0, Equation = 1, ShieldAndEquation = 2, ZeroShield = 3, OneShield = 4 };

    /// A right answer below this damage is only blocked.
    static constexpr int kEquationKillDamage = 4;
    /// With onlyChargeCanKill, shield hits of this damage or less are refused.
    static constexpr int kUnchargedDamage = 2;

    /// Raised once per death, before onEnemyDieEvent.
    engine::Event<> OnEnemyDie;

    EnemyType type = EnemyType::ShieldAndEquation;
    bool destoryOnDie = true;        ///< on death: stop the controller, drop the EnemyAttack, destroy later
    int maxHealth = 5;               ///< shield health restored by OnShield
    int health = 0;                  ///< current shield health; may go to zero or below
    bool onlyChargeCanKill = false;  ///< shield up: refuse hits of damage 2 or less
    bool isInvincible = false;       ///< shield up: refuse every hit
    float destroyDelay = 1.5f;       ///< seconds of game time from death to destruction
    engine::Ref<EquationRenderer> _equationRenderer;  ///< may be empty on shield-only enemies
    bool isAlive = true;
    bool allowNOT = true;
    bool allowAND = true;
    bool allowOR = true;
    bool allowXOR = true;

private:
    bool _isShieldOff = false;  // true while the equation shows
    OperationType _operation = OperationType::NOT;
    bool _firstNumber = false;  // true = bit One
    bool _secondNumber = false;
    bool _result = false;
    engine::Ref<EnemyController> _controller;
    engine::Ref<EnemyRenderer> _renderer;

public:
    /// Raised on every wrong answer; listeners may be wired in data or added at run time.
    engine::EventList wrongAnsEvent;
    /// Raised on every death, after OnEnemyDie.
    engine::EventList onEnemyDieEvent;
    engine::Ref<RandomAudioPlayer> enemyBlockedAudioPlayer;  ///< optional; a refused hit
    engine::Ref<RandomAudioPlayer> enemyWrongAudioPlayer;    ///< optional; a wrong answer
    engine::Ref<RandomAudioPlayer> hitAudioPlayer;           ///< optional; the shield took damage

    void Awake() override;
    /// Judges a hero blade entering this enemy's trigger area.
    void OnTriggerEnter(engine::Collider& other) override;

    /// Raises the shield: hides the equation and restores health to maxHealth. Safe in physics callbacks.
    void OnShield();
    /// Drops the shield: rolls and shows a new equation (logs an error without an equation renderer).
    void OffShield();
    /// Revives: alive again, then OffShield for an Equation enemy, else OnShield.
    void Reset();
    /// Stores the type; it takes effect at the next hit or Reset.
    void SetType(EnemyType enemyType) { type = enemyType; }
    /// Stores maxHealth; it takes effect at the next OnShield.
    void SetMaxHealth(int value) { maxHealth = value; }

    /// Judges one blow: `category` 0 = bit Zero, 1 = bit One, 2 = no bit; `attackX` the attack's world x.
    /// The trigger handler calls it with the blade's values; other behaviours may too. Safe in physics callbacks.
    void TakeHit(int category, int damage, float attackX);

    /// Adds a run-time listener to wrongAnsEvent: the operation of that name on `target`, found once here.
    /// Returns false (and logs) when `target` has no such operation.
    bool AddWrongAnswerListener(engine::Component& target, std::string_view operation);
    /// Removes one entry added for that target and operation; false when there was none.
    bool RemoveWrongAnswerListener(engine::Component& target, std::string_view operation);

    bool IsAlive() const { return isAlive; }
    /// The bit that answers the equation on show (meaningful while it shows).
    bool Result() const { return _result; }
    int CurrentHealth() const { return health; }
    bool isShieldOff() const { return _isShieldOff; }
    OperationType operation() const { return _operation; }
    bool firstNumber() const { return _firstNumber; }
    bool secondNumber() const { return _secondNumber; }

private:
    void GenerateEquation();
    void WrongAnswer();
    void Die(float dir);
    void Play(const engine::Ref<RandomAudioPlayer>& player);

    engine::Ref<Player::PlayerAttack> _lastBlade;  // the blade of the latest blow and its physics step
    long _lastBladeStep = -1;
    REFLECT_TYPE(EnemyHealth)
};

REFLECT_ENUM(EnemyHealth::OperationType, "NOT", "AND", "OR", "XOR")
REFLECT_ENUM(EnemyHealth::EnemyType, "Shield", "Equation", "ShieldAndEquation", "ZeroShield", "OneShield")
