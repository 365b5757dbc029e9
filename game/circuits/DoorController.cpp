/*
 * Turns the deaths of one EnemyHealth into a door with two phases. The first death breaks the
 * shell and, after a pause, RestInTime revives the same health as the core; the second opens the
 * way. A wrong answer in between sends everything back to the shell. deathCount tells the phases
 * apart, and the renderer's death effect is taken away or given back to match.
 */
#include "game/circuits/DoorController.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/EnemyRenderer.h"

using namespace engine;

REGISTER_COMPONENT(DoorController)
void DoorController::Reflect(TypeBuilder<DoorController>& t) {
    t.Field("type", &DoorController::type);
    t.Field("bufferTime", &DoorController::bufferTime);
    t.Field("coreAnimation", &DoorController::coreAnimation);
    t.Private("deathCount", &DoorController::deathCount);
    t.Private("doorDeathEffect", &DoorController::doorDeathEffect);
    t.Private("_renderer", &DoorController::_renderer);
    t.Private("_health", &DoorController::_health);
    t.Private("_collider", &DoorController::_collider);
    t.Operation("OnDeath", &DoorController::OnDeath);
    t.Operation("OnWrong", &DoorController::OnWrong);
}

namespace {
constexpr int kDoorClose = AnimationController::StringToHash("Door Close");
}

void DoorController::Awake() {
    _renderer = GetComponent<EnemyRenderer>();
    _health = GetComponent<EnemyHealth>();
    _collider = GetComponent<BoxCollider>();
    // The shell breaks without the door's death effect; only the core's end shows it.
    if (EnemyRenderer* r = _renderer.get()) {
        doorDeathEffect = r->deathEffect;
        r->deathEffect = nullptr;
    }
    if (EnemyHealth* h = _health.get()) h->OnEnemyDie.Subscribe(this, &DoorController::OnDeath);
    else Log::Error(sceneObject().Path() + ": DoorController needs an EnemyHealth on its object");
}

void DoorController::OnDestroy() {
    if (_collider) _collider->SetEnabled(false);
}

void DoorController::OnDeath() {
    // 0 means the shell broke and 1 the core; later deaths do nothing until OnWrong sets the count
    // back to 0.
    const int before = deathCount++;
    if (before == 0) {
        // Given back now so that the core's death, the next one, shows it.
        if (EnemyRenderer* r = _renderer.get()) r->deathEffect = doorDeathEffect;
        StartRoutine(RestInTime());
    } else if (before == 1) {
        if (_collider) _collider->SetEnabled(false);
        ShowCore(false);
    }
}

Routine DoorController::RestInTime() {
    co_await WaitForSeconds(bufferTime);
    EnemyHealth* h = _health.get();
    if (!h) co_return;
    // The core's rules are in place before Reset brings the health back, and the core is shown
    // last, once it can be struck.
    h->onlyChargeCanKill = true;
    h->type = type;
    h->Reset();
    // The handler is given by name, so this string has to match the operation registered in
    // Reflect.
    h->AddWrongAnswerListener(*this, "OnWrong");
    ShowCore(true);
}

void DoorController::OnWrong() {
    // Listeners pile up with every core phase; once the door is back in its shell the rest change nothing.
    EnemyHealth* h = _health.get();
    if (!h) return;
    if (EnemyRenderer* r = _renderer.get()) {
        if (AnimationController* a = r->animator.get()) a->Play(kDoorClose);
        r->deathEffect = nullptr;
    }
    // Makes the next death count as the shell's again.
    deathCount = 0;
    h->type = EnemyHealth::EnemyType::Shield;
    h->onlyChargeCanKill = false;
    h->Reset();
    ShowCore(false);
}

void DoorController::ShowCore(bool show) {
    if (SceneObject* core = coreAnimation.get()) core->SetActive(show);
}
