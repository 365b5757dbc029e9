/*
 * Runs a timed shake from one countdown: Show fills _left, Update drains it and moves the object,
 * and at zero the rest position returns. Awake subscribes "Show" to the health above and OnDestroy
 * removes the same pair, so the two must keep naming the same operation.
 */
#include "game/enemies/WrongAnswerCue.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyHealth.h"

REGISTER_COMPONENT(WrongAnswerCue)
void WrongAnswerCue::Reflect(engine::TypeBuilder<WrongAnswerCue>& t) {
    t.Field("mark", &WrongAnswerCue::mark);
    t.Field("duration", &WrongAnswerCue::duration);
    t.Field("shakeAmplitude", &WrongAnswerCue::shakeAmplitude);
    t.Field("shakeFrequency", &WrongAnswerCue::shakeFrequency);
    t.Private("_left", &WrongAnswerCue::_left);
    t.Operation("Show", &WrongAnswerCue::Show);
}

void WrongAnswerCue::Awake() {
    _rest = transform().localPosition;
    if (mark) mark->SetActive(false);
    _health = sceneObject().GetComponentInParent<EnemyHealth>(true);
    if (!_health) {
        engine::Log::Warning(engine::Runtime::Describe(this) + ": no EnemyHealth above it");
        return;
    }
    _health->AddWrongAnswerListener(*this, "Show");
}

void WrongAnswerCue::OnDestroy() {
    if (EnemyHealth* h = _health.get()) h->RemoveWrongAnswerListener(*this, "Show");
}

void WrongAnswerCue::Show() {
    // Only a fresh cue records the rest position; during a shake the current position includes the
    // offset, and taking it would let the object drift with each restart.
    if (_left <= 0) _rest = transform().localPosition;
    _left = duration;
    _elapsed = 0;
    if (mark) mark->SetActive(true);
}

void WrongAnswerCue::Update() {
    if (_left <= 0) return;
    _left -= engine::Time::deltaTime();
    _elapsed += engine::Time::deltaTime();
    if (_left <= 0) {
        transform().localPosition = _rest;
        if (mark) mark->SetActive(false);
        return;
    }
    // The shake dies away over the cue, so it ends where it started.
    float fade = duration > 0 ? _left / duration : 0.f;
    // With the defaults and 0.2 s left of 0.4, fade is 0.5 and the swing reaches at most 0.06
    // units.
    float dx = shakeAmplitude * fade * std::sin(_elapsed * shakeFrequency * 2 * 3.14159265f);
    transform().localPosition = _rest + engine::Vec3{dx, 0, 0};
}
