/*
 * Runs a boss fight as a state machine whose transitions mostly wait for the current animation
 * clip to end. Awake finds the head, the hero and the child objects, then builds the states and
 * their transitions; after that, Update ticks the machine once a frame. Outside the tick, the
 * head's death event, wrong answers and calls from the clips change health, the field pattern and
 * the polarity flags. The transition conditions read health, the dying state and
 * isPlayerOnMagnetic on a later tick, so those calls mostly do not switch states themselves.
 */
#include "game/bosses/MHBossController.h"

#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyHealth.h"
#include "game/magnet/MagnetFieldController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMagnetController.h"

using engine::Log;
using engine::Ref;
using engine::SceneObject;
using Choose = IMHBoss_ChooseAttack::BossChoose;

REGISTER_COMPONENT(MHBossController)
void MHBossController::Reflect(engine::TypeBuilder<MHBossController>& t) {
    t.Field("PlayerMagnetController", &MHBossController::PlayerMagnetController);
    t.Field("fields", &MHBossController::fields);
    t.Private("_animator", &MHBossController::_animator);
    t.Private("_enemyHealth", &MHBossController::_enemyHealth);
    t.Field("_attackEquation", &MHBossController::_attackEquation);
    t.Field("health", &MHBossController::health);
    t.Field("isShieldOn", &MHBossController::isShieldOn);
    t.Field("isPlayerOnMagnetic", &MHBossController::isPlayerOnMagnetic);
    t.Field("isFieldAllOn", &MHBossController::isFieldAllOn);
    t.Field("fieldLightCount", &MHBossController::fieldLightCount);
    t.Field("onDefeated", &MHBossController::onDefeated);
    t.Private("_state", &MHBossController::_state);
    // These names are looked up as strings by the clips, so renaming an operation, odd spelling
    // included, cuts off the clips that call it.
    t.Operation("LightRandom", &MHBossController::LightRandom);
    t.Operation("SetPalyerMagnetic", &MHBossController::SetPalyerMagnetic);
    t.Operation("OnWrongAnswer", &MHBossController::OnWrongAnswer);
}

void MHBossController::Awake() {
    _animator = GetComponent<engine::AnimationController>();
    if (!_animator)
        Log::Error("MHBossController on " + sceneObject().Path() + ": no AnimationController, the boss cannot move");
    _enemyHealth = GetComponentInChildren<EnemyHealth>(true);
    // The child search can also turn up the equation that announces shots. That one is never
    // struck, so taking it for the head would leave a shield that cannot break.
    if (_enemyHealth && _enemyHealth.get() != _attackEquation.get())
        _enemyHealth->OnEnemyDie.Subscribe(this, &MHBossController::OnEnemyDied);
    else
        Log::Error("MHBossController on " + sceneObject().Path() +
                   ": no EnemyHealth for the head, its shield cannot break");
    toBeLight.fill(false);
    // The hero has to be looked up before BuildStates, which hands _hero to the intro and dead
    // states.
    FindHero();
    BuildStates();
}

void MHBossController::FindHero() {
    _hero = engine::FindObjectOfType<Player::PlayerController>();
    // A controller wired in the scene wins; the tag search is only the fallback.
    if (PlayerMagnetController) return;
    if (SceneObject* player = engine::FindWithTag("Player")) {
        PlayerMagnetController = player->GetComponentInChildren<Player::PlayerMagnetController>(true);
    }
    if (!PlayerMagnetController)
        Log::Error("MHBossController: PlayerMagnetController not found, the blast gives no polarity");
}

// Searches depth first below this object, which is not itself tested. With last false the walk
// stops at the first match; with last true it never stops early and each match overwrites the one
// before, so the last in tree order is returned. The result is empty when nothing matches.
Ref<SceneObject> MHBossController::FindDescendant(const char* name, bool last) const {
    Ref<SceneObject> found;
    auto walk = [&](auto&& self, const SceneObject& o) -> bool {
        for (const auto& child : o.children()) {
            if (child->name == name) {
                found = child.get();
                if (!last) return true;
            }
            if (self(self, *child)) return true;
        }
        return false;
    };
    walk(walk, sceneObject());
    return found;
}

// Returns a raw pointer for wiring transitions. It stays valid as _states grows, because the
// vector moves the unique_ptr and not the state itself. Only the name's pointer is stored, so pass
// a string literal.
template <class S, class... A> S* MHBossController::AddState(const char* name, A&&... args) {
    auto state = std::make_unique<S>(std::forward<A>(args)...);
    S* raw = state.get();
    _states.push_back({name, std::move(state)});
    return raw;
}

void MHBossController::BuildStates() {
    const Ref<engine::AnimationController> a = _animator;
    Ref<EnemyHealth> head = _enemyHealth;
    Ref<SceneObject> equation = FindDescendant("Equation", true);
    Ref<SceneObject> body = FindDescendant("Body", false);
    if (!equation)
        Log::Error("MHBossController on " + sceneObject().Path() +
                   ": no child named Equation, the dying equation is not moved");
    if (!body)
        Log::Error("MHBossController on " + sceneObject().Path() +
                   ": no child named Body, the dying equation ignores the walls");

    auto* intro = AddState<IMHBoss_Intro>("Intro", a, _hero);
    auto* idle = AddState<IMHBoss_IdleInAnimation>("Idle", a, "Idle", 5.f);
    auto* write = AddState<IMHBoss_WriteAttack>("Write", a);
    auto* sweep = AddState<IMHBoss_SweepAttack>("Sweep", a);
    auto* blast = AddState<IMHBoss_PlayAnimationWithName>("MagneticBlast", a, "MagneticBlast");
    auto* exitIdle = AddState<IMHBoss_PlayAnimationWithName>("ExitIdle", a, "ExitIdle");
    auto* enterIdle = AddState<IMHBoss_PlayAnimationWithName>("EnterIdle", a, "EnterIdle");
    auto* choose = AddState<IMHBoss_ChooseAttack>("Choose");
    _dyingState = AddState<IMHBoss_DyingState>("Dying", head, a, 5.f, equation, body);
    auto* wait = AddState<IMHBoss_SpecialAttackWait>("SpecialWait", _attackEquation, a, "SpecialAttackWait", 4.f);
    auto* inSpecial = AddState<IMHBoss_PlayAnimationWithName>("InSpecial", a, "InSpecialAttack");
    auto* outSpecial = AddState<IMHBoss_PlayAnimationWithName>("OutSpecial", a, "OutSpecialAttack");
    auto* special = AddState<IMHBoss_PlayAnimationWithName>("Special", a, "SpecialAttack");
    auto* zeroUp = AddState<IMHBoss_PlayAnimationWithName>("ZeroUp", a, "SpecialAttackZeroUp");
    auto* oneDown = AddState<IMHBoss_PlayAnimationWithName>("OneDown", a, "SpecialAttackOneDown");
    auto* dead = AddState<IMHBoss_Dead>("Dead", a, _hero, head, [this] { onDefeated.Invoke(); });

    auto finished = [this] { return IsAnimationFinished(); };
    // Holds once the wait time is over and the equation's result equals the asked bit, so a result
    // of 1 leads to OneDown and 0 to ZeroUp.
    auto shotIs = [this, wait](bool one) {
        return engine::Time::time() > wait->idleFinishTimestamp && _attackEquation && _attackEquation->Result() == one;
    };
    // The normal round is Idle, MagneticBlast, ExitIdle, Choose. Write and Sweep return to Choose,
    // which goes back to Idle through EnterIdle, so the boss can chain several attacks before it
    // rests.
    BossStateMachine& m = _stateMachine;
    m.AddTransition(intro, idle, finished);
    m.AddTransition(enterIdle, idle, finished);
    m.AddTransition(idle, blast, [idle] { return idle->isIdleFinished(); });
    m.AddTransition(blast, exitIdle, finished);
    m.AddTransition(exitIdle, choose, finished);
    m.AddTransition(write, choose, finished);
    m.AddTransition(sweep, choose, finished);
    m.AddTransition(choose, write, [choose] { return choose->chooseToWrite; });
    m.AddTransition(choose, enterIdle, [choose] { return choose->chooseToIdle; });
    m.AddTransition(choose, sweep, [choose] { return choose->chooseToSweep; });
    m.AddTransition(choose, inSpecial, [choose] { return choose->chooseToSpecial; });
    m.AddTransition(inSpecial, special, finished);
    m.AddTransition(special, wait, finished);
    m.AddTransition(wait, oneDown, [shotIs] { return shotIs(true); });
    m.AddTransition(wait, zeroUp, [shotIs] { return shotIs(false); });
    m.AddTransition(outSpecial, choose, finished);
    // Each shot ends by checking wait->attackCounter: while it is not 0 the boss goes back to
    // Special for another shot, and at 0 it leaves through OutSpecial to Choose. The two pairs of
    // conditions exclude each other.
    m.AddTransition(oneDown, special, [finished, wait] { return finished() && wait->attackCounter != 0; });
    m.AddTransition(zeroUp, special, [finished, wait] { return finished() && wait->attackCounter != 0; });
    m.AddTransition(oneDown, outSpecial, [finished, wait] { return finished() && wait->attackCounter == 0; });
    m.AddTransition(zeroUp, outSpecial, [finished, wait] { return finished() && wait->attackCounter == 0; });
    // These two can fire from any state, so a broken shield or the last point of health interrupts
    // whatever attack is running.
    m.AddAnyTransition(_dyingState, [this] { return _enemyHealth && !_enemyHealth->IsAlive(); });
    m.AddAnyTransition(dead, [this] { return health <= 0; });
    // The next condition also holds whenever this one does, so the narrower one is added first. A
    // hero without a polarity gets the blast after the dying window; otherwise the boss goes
    // straight to ExitIdle.
    m.AddTransition(_dyingState, blast,
                    [this] { return IsParticularAnimationFinished("ExitDying") && !isPlayerOnMagnetic; });
    m.AddTransition(_dyingState, exitIdle, [this] { return IsParticularAnimationFinished("ExitDying"); });

    // Entered only after all transitions are in place; _state is filled at once so that a dump
    // before the first tick already names Intro.
    m.SetState(intro);
    _state = StateName();
}

void MHBossController::Start() {
    for (const Ref<MagnetFieldController>& field : fields) {
        if (field) field->DisableAll();
    }
    if (_attackEquation) _attackEquation->OnShield();
    else
        Log::Error("MHBossController on " + sceneObject().Path() +
                   ": no attack equation, every special shot is a Zero");
}

void MHBossController::Update() {
    _stateMachine.Tick();
    // Read after the tick, so the name matches the state the tick ended in.
    _state = StateName();
}

bool MHBossController::IsAnimationFinished() const {
    // Asks about whatever clip layer 0 is playing, not about the state that started it. Without an
    // animator it is never true, so transitions that wait for a clip do not fire.
    return _animator && _animator->GetCurrentStateInfo(0).normalizedTime >= kFinishedTime;
}

bool MHBossController::IsParticularAnimationFinished(const char* name) const {
    if (!_animator) return false;
    const engine::AnimationStateInfo info = _animator->GetCurrentStateInfo(0);
    // The name check keeps another clip that has played through from counting, so the dying state
    // is left only after ExitDying.
    return info.IsName(name) && info.normalizedTime >= kFinishedTime;
}

// The same event means two things. The death that breaks the shield finds no open window and
// returns, leaving the head dead for the transition into Dying. Inside the window each death is a
// right answer: three of them take health from 10 to 7, and the head is reset after each.
void MHBossController::OnEnemyDied() {
    // A broken shield leaves the head dead; the machine opens the dying window on its next tick.
    if (!_dyingState || _dyingState->Finished()) return;
    health -= 1;
    if (_enemyHealth) _enemyHealth->Reset();
}

void MHBossController::OnWrongAnswer() {
    // Only an open window can be answered wrongly; anything else (a blade still swinging after the win)
    // must not replay the window's end.
    if (_dyingState && _stateMachine.current() == _dyingState && !_dyingState->Finished()) _dyingState->ForceExit();
}

// Fields may be lit in any order, but a pattern is counted in calls, not in distinct fields:
// lighting one index twice uses up two of the seven. A refused index returns before the count and
// uses up none.
void MHBossController::LightRandom(int index) {
    if (index < 0 || index >= kFieldCount || index >= static_cast<int>(fields.size())) {
        Log::Error("MHBossController.LightRandom: invalid field index " + std::to_string(index));
        return;
    }
    if (fieldLightCount == 0) {
        // Fields 0, 2, 4 and 6 alternate so both polarities always show; 1, 3 and 5 are free.
        toBeLight[0] = RandomBit();
        toBeLight[1] = RandomBit();
        // If field 0 rolls true, field 2 is false, field 4 true and field 6 false.
        toBeLight[2] = !toBeLight[0];
        toBeLight[3] = RandomBit();
        toBeLight[4] = !toBeLight[2];
        toBeLight[5] = RandomBit();
        toBeLight[6] = !toBeLight[4];
        fieldLightCount = kFieldCount;
    }
    if (const Ref<MagnetFieldController>& field = fields[static_cast<size_t>(index)])
        field->SetMagnet(toBeLight[static_cast<size_t>(index)] ? 1 : 0);
    // An empty field entry is counted too, so the pattern still ends on its seventh call. The
    // count is then 0, and the next call rolls a new pattern.
    fieldLightCount -= 1;
    if (fieldLightCount == 0) isFieldAllOn = true;
}

void MHBossController::SetPalyerMagnetic() {
    if (PlayerMagnetController) PlayerMagnetController->SetMagnetic(RandomBit() ? 1 : 0);
    // Once this is set, the end of a dying window leads to ExitIdle and no longer to the blast.
    isPlayerOnMagnetic = true;
    for (const Ref<MagnetFieldController>& field : fields) {
        if (field) field->SetMagnet(2);
    }
    // fieldLightCount is left alone: if three calls of a pattern remain, the next LightRandom
    // calls go on with the same bits.
    isFieldAllOn = false;
}

// Finds the running state by comparing pointers with the owned list; an empty string means no
// listed state is running.
const char* MHBossController::StateName() const {
    const IBossState* current = _stateMachine.current();
    for (const NamedState& s : _states) {
        if (s.state.get() == current) return s.name;
    }
    return "";
}

IBossState* MHBossController::StateNamed(std::string_view name) const {
    for (const NamedState& s : _states) {
        if (name == s.name) return s.state.get();
    }
    return nullptr;
}

// Skips the transition conditions. An unknown name changes nothing, and _state is refreshed here
// because Update may not run before it is read.
bool MHBossController::JumpToState(std::string_view name) {
    IBossState* s = StateNamed(name);
    if (!s) return false;
    _stateMachine.SetState(s);
    _state = StateName();
    return true;
}
