/*
 * Decides what each blow does to an enemy that is guarded by a shield or by a logic equation.
 * _isShieldOff selects between the two: OnShield and OffShield switch it, and TakeHit reads it to
 * judge a blow by damage or by answer. A blade arrives through OnTriggerEnter, which drops repeats
 * and passes its values to TakeHit; from there the blow ends in a refusal, WrongAnswer, lost
 * health, a new equation or Die. Once isAlive is false blows are ignored until Reset.
 */
#include "game/enemies/EnemyHealth.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/audio/RandomAudioPlayer.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/PlayerAttack.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyRenderer.h"
#include "game/enemies/EquationRenderer.h"

REGISTER_COMPONENT(EnemyHealth)
void EnemyHealth::Reflect(engine::TypeBuilder<EnemyHealth>& t) {
    t.Field("type", &EnemyHealth::type);
    t.Field("destoryOnDie", &EnemyHealth::destoryOnDie);
    t.Field("maxHealth", &EnemyHealth::maxHealth);
    t.Field("health", &EnemyHealth::health);
    t.Field("onlyChargeCanKill", &EnemyHealth::onlyChargeCanKill);
    t.Field("isInvincible", &EnemyHealth::isInvincible);
    t.Field("destroyDelay", &EnemyHealth::destroyDelay);
    t.Field("_equationRenderer", &EnemyHealth::_equationRenderer);
    t.Field("isAlive", &EnemyHealth::isAlive);
    t.Field("allowNOT", &EnemyHealth::allowNOT);
    t.Field("allowAND", &EnemyHealth::allowAND);
    t.Field("allowOR", &EnemyHealth::allowOR);
    t.Field("allowXOR", &EnemyHealth::allowXOR);
    t.Private("_isShieldOff", &EnemyHealth::_isShieldOff);
    t.Private("_operation", &EnemyHealth::_operation);
    t.Private("_firstNumber", &EnemyHealth::_firstNumber);
    t.Private("_secondNumber", &EnemyHealth::_secondNumber);
    t.Private("_result", &EnemyHealth::_result);
    t.Private("_controller", &EnemyHealth::_controller);
    t.Private("_renderer", &EnemyHealth::_renderer);
    t.Private("_lastBlade", &EnemyHealth::_lastBlade);
    t.Private("_lastBladeStep", &EnemyHealth::_lastBladeStep);
    t.Field("wrongAnsEvent", &EnemyHealth::wrongAnsEvent);
    t.Field("onEnemyDieEvent", &EnemyHealth::onEnemyDieEvent);
    t.Field("enemyBlockedAudioPlayer", &EnemyHealth::enemyBlockedAudioPlayer);
    t.Field("enemyWrongAudioPlayer", &EnemyHealth::enemyWrongAudioPlayer);
    t.Field("hitAudioPlayer", &EnemyHealth::hitAudioPlayer);
    t.Operation("OnShield", &EnemyHealth::OnShield);
    t.Operation("OffShield", &EnemyHealth::OffShield);
    t.Operation("Reset", &EnemyHealth::Reset);
    t.Operation("SetMaxHealth", &EnemyHealth::SetMaxHealth);
}

void EnemyHealth::Awake() {
    _controller = GetComponent<EnemyController>();
    _renderer = GetComponent<EnemyRenderer>();
    // Only a pure Equation enemy starts with its equation showing; ShieldAndEquation begins behind
    // the shield like the plain shield types and reaches its equation through TakeHit.
    if (type == EnemyType::Equation) OffShield();
    else OnShield();
}

void EnemyHealth::OnShield() {
    _isShieldOff = false;
    if (_equationRenderer) _equationRenderer->AbleEquation(false);
    health = maxHealth;
}

void EnemyHealth::OffShield() {
    if (!_equationRenderer) {
        engine::Log::Error("EquationRenderer is null");
        // Leaves before anything changes, so the shield state and health stay as they were.
        return;
    }
    _isShieldOff = true;
    // Show every slot first: RenderOperation hides the ones NOT and OR leave empty.
    _equationRenderer->AbleEquation(true);
    // Has to run before the render calls, which show the operation and bits it stores. Every call
    // rolls afresh, so a revived enemy may ask something else.
    GenerateEquation();
    _equationRenderer->RenderFirstNumber(_firstNumber);
    _equationRenderer->RenderOperation(_operation);
    _equationRenderer->RenderSecondNumber(_secondNumber);
}

void EnemyHealth::Reset() {
    // Only the life flag and the shield or equation come back. A controller disabled or an
    // EnemyAttack destroyed by Die is not restored, nor is a pending destruction cancelled.
    isAlive = true;
    if (type == EnemyType::Equation) OffShield();
    else OnShield();
}

void EnemyHealth::GenerateEquation() {
    // Allowed operations are packed at the front, so one draw below count picks evenly among them.
    // With only AND and XOR allowed, count is 2 and the draw is index 0 or 1; the unused slots are
    // never reached.
    std::array<OperationType, 4> allowed{};
    int count = 0;
    if (allowNOT) allowed[count++] = OperationType::NOT;
    if (allowAND) allowed[count++] = OperationType::AND;
    if (allowOR) allowed[count++] = OperationType::OR;
    if (allowXOR) allowed[count++] = OperationType::XOR;
    if (count == 0) {
        // A designer slip must not leave an enemy that can never be answered: roll from all four.
        engine::Log::Warning("EnemyHealth on " + sceneObject().Path() +
                             ": no operation is allowed, rolling from all four");
        allowed = {OperationType::NOT, OperationType::AND, OperationType::OR, OperationType::XOR};
        count = 4;
    }
    // Three draws in this order, the first number drawn for NOT too, so seeded runs repeat.
    _operation = allowed[static_cast<size_t>(engine::Random::Range(0, count))];
    _firstNumber = engine::Random::Range(0, 2) == 1;
    _secondNumber = engine::Random::Range(0, 2) == 1;
    // NOT negates the second bit and ignores the first. For bits 1 and 1 the results are NOT 0,
    // AND 1, OR 1 and XOR 0.
    switch (_operation) {
        case OperationType::NOT: _result = !_secondNumber; break;
        case OperationType::AND: _result = _firstNumber && _secondNumber; break;
        case OperationType::OR: _result = _firstNumber || _secondNumber; break;
        case OperationType::XOR: _result = _firstNumber != _secondNumber; break;
    }
}

void EnemyHealth::OnTriggerEnter(engine::Collider& other) {
    if (!isAlive) return;
    const Player::PlayerAttack* attack = Player::PlayerAttack::FindOn(other);  // null for a root collider
    if (!attack) return;
    // A blade overlapping two of this enemy's colliders reports one enter for each: it is still one blow.
    if (attack == _lastBlade.get() && engine::Time::fixedStepCount() == _lastBladeStep) return;
    // Remembered together with the step, so the same blade can strike again in a later physics
    // step, and a different blade in this one still counts.
    _lastBlade = const_cast<Player::PlayerAttack*>(attack);
    _lastBladeStep = engine::Time::fixedStepCount();
    TakeHit(attack->AttackCategory, attack->AttackDamage, attack->transform().position().x);
}

void EnemyHealth::TakeHit(int category, int damage, float attackX) {
    if (!isAlive) return;
    // Points from the attack towards the enemy: an enemy at x 3 struck from x 5 gets -1 and is
    // thrown left. Equal positions give +1, so the direction is never zero.
    const float dir = transform().position().x - attackX >= 0 ? 1.f : -1.f;

    // While the equation shows, health, isInvincible and onlyChargeCanKill play no part; only the
    // bit and the strength of the blow count.
    if (_isShieldOff) {
        // For 1 AND 0 the result is false, so a Zero blow is right and a One blow wrong. The
        // kNoBit test is needed because a blow without a bit is also "not One" and would otherwise
        // answer every false result.
        const bool right =
            category != Player::PlayerAttack::kNoBit && (category == Player::PlayerAttack::kOne) == _result;
        if (!right) {
            WrongAnswer();
        } else if (damage < kEquationKillDamage) {
            Play(enemyBlockedAudioPlayer);
        } else {
            Die(dir);
        }
        return;
    }

    // A ZeroShield refuses One and a OneShield refuses Zero, while blows without a bit pass both.
    // This comes before the invincibility test, so a wrong bit reaches the listeners even on an
    // invincible enemy.
    if ((category == Player::PlayerAttack::kOne && type == EnemyType::ZeroShield) ||
        (category == Player::PlayerAttack::kZero && type == EnemyType::OneShield)) {
        WrongAnswer();
        return;
    }
    // Damage 2 is refused and 3 gets through when only charged blows count. A refused blow causes
    // no knock-off and no hurt flash.
    if (isInvincible || (onlyChargeCanKill && damage <= kUnchargedDamage)) {
        engine::Log::Info("Enemy is not killed by non-charged attack");
        Play(enemyBlockedAudioPlayer);
        return;
    }
    Play(hitAudioPlayer);
    health -= damage;
    // Knock-off and hurt reaction come before the health test, so the blow that breaks the shield
    // shows them too.
    if (_controller) _controller->KnockOff({dir, 1});
    if (_renderer) _renderer->SetHurtTrigger();
    if (health > 0) return;
    // The blow that breaks the shield is spent here; answering the new equation takes another one.
    if (type == EnemyType::ShieldAndEquation) {
        OffShield();  // lives on behind its new equation
        return;
    }
    Die(dir);
}

void EnemyHealth::WrongAnswer() {
    Play(enemyWrongAudioPlayer);
    // Listeners add and remove themselves while it is raised (a door re-arming); raise a copy so the
    // list may change under it. New listeners run from the next wrong answer.
    const engine::EventList raised = wrongAnsEvent;
    raised.Invoke();
}

void EnemyHealth::Die(float dir) {
    if (!isAlive) return;
    // Cleared before any reaction or event, so a listener that strikes this enemy again cannot
    // start a second death.
    isAlive = false;
    if (_renderer) _renderer->SetDeadTrigger(dir);
    if (destoryOnDie && _controller) _controller->SetEnabled(false);
    if (_equationRenderer) _equationRenderer->AbleEquation(false);
    if (destoryOnDie) {
        // The dying enemy stops hurting the hero at once; the body lingers for the death to show.
        if (EnemyAttack* attack = GetComponent<EnemyAttack>()) engine::Destroy(attack);
        engine::Destroy(&sceneObject(), destroyDelay);
    }
    // Raised last, when the enemy is already marked dead and its equation hidden, so listeners see
    // the finished state.
    OnEnemyDie.Invoke();
    onEnemyDieEvent.Invoke();
}

void EnemyHealth::Play(const engine::Ref<RandomAudioPlayer>& player) {
    if (player) player->PlayRandomSound();
}

bool EnemyHealth::AddWrongAnswerListener(engine::Component& target, std::string_view operation) {
    const engine::TypeInfo* type = engine::Reflection::Of(&target);
    const engine::OperationInfo* op = type ? engine::Reflection::FindOperationDeep(*type, operation) : nullptr;
    // The event is raised without arguments, so an operation that expects one is turned down like
    // an unknown name.
    if (!op || op->arg != engine::ArgKind::None) {
        engine::Log::Error("EnemyHealth: " + engine::Runtime::Describe(&target) + " has no operation '" +
                           std::string(operation) + "' without arguments");
        return false;
    }
    engine::EventListEntry entry;
    entry.target = &target.sceneObject();
    entry.component = type->name;
    entry.method = op->name;
    // RemoveWrongAnswerListener matches on this object and the method name. Adding the same pair
    // twice makes two entries, and each needs its own removal.
    entry.resolved = &target;
    entry.operation = op;
    wrongAnsEvent.entries.push_back(std::move(entry));
    return true;
}

bool EnemyHealth::RemoveWrongAnswerListener(engine::Component& target, std::string_view operation) {
    auto& entries = wrongAnsEvent.entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->resolved.get() == &target && it->method == operation) {
            // Erasing invalidates the iterator, so the loop must end here.
            entries.erase(it);
            return true;
        }
    }
    return false;
}
