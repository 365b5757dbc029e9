/*
 * Answers a blade hit by running the wired operations, then showing the "on" picture through a
 * routine while a time stamp blocks further hits. Picture and cool-down share one interval, so
 * they end at about the same time.
 */
#include "game/circuits/Switch.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/PlayerAttack.h"

using namespace engine;

REGISTER_COMPONENT(Switch)
void Switch::Reflect(TypeBuilder<Switch>& t) {
    t.Field("interval", &Switch::interval);
    t.Field("nextAvailable", &Switch::nextAvailable);
    t.Field("spriteRenderer", &Switch::spriteRenderer);
    t.Field("onSprite", &Switch::onSprite);
    t.Field("offSprite", &Switch::offSprite);
    t.Field("OnAttacked", &Switch::OnAttacked);
}

void Switch::Awake() { spriteRenderer = GetComponent<SpriteRenderer>(); }

void Switch::OnTriggerEnter(Collider& other) {
    if (Time::time() < nextAvailable) return;
    if (!Player::PlayerAttack::FindOn(other)) return;  // also refuses a collider on a root object
    OnAttacked.Invoke();
    StartRoutine(ShowOn());
    // With an interval of 1, a hit at 4.0 blocks one at 4.9 and allows one at 5.0.
    nextAvailable = Time::time() + interval;
}

Routine Switch::ShowOn() {
    if (SpriteRenderer* sr = spriteRenderer.get()) sr->sprite = onSprite;
    co_await WaitForSeconds(interval);
    if (SpriteRenderer* sr = spriteRenderer.get()) sr->sprite = offSprite;
}
