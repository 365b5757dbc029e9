/*
 * Toggles the sprite and the text mesh on a game-time interval. Start finds both and sets the
 * timestamp that Update measures from; OnDisable switches both back on.
 */
#include "game/effects/SpriteBlinker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

REGISTER_COMPONENT(SpriteBlinker)
void SpriteBlinker::Reflect(engine::TypeBuilder<SpriteBlinker>& t) {
    t.Field("spriteRenderer", &SpriteBlinker::spriteRenderer);
    t.Field("meshRenderer", &SpriteBlinker::meshRenderer);
    t.Field("blinkSpeed", &SpriteBlinker::blinkSpeed);
    t.Field("timestamp", &SpriteBlinker::timestamp);
}

void SpriteBlinker::Start() {
    // Replaces whatever reference was loaded from data with this object's own component.
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    meshRenderer = GetComponent<engine::TextRenderer>();
    timestamp = engine::Time::time();
}

void SpriteBlinker::Update() {
    if (engine::Time::time() - timestamp <= blinkSpeed) return;
    // Restarts from now without carrying the overshoot: with blinkSpeed 0.02 and frames of 0.016
    // seconds, it toggles every second frame, after 0.032.
    timestamp = engine::Time::time();
    if (engine::SpriteRenderer* s = spriteRenderer.get()) s->SetEnabled(!s->enabled());
    if (engine::TextRenderer* m = meshRenderer.get()) m->SetEnabled(!m->enabled());
}

void SpriteBlinker::OnDisable() {
    if (engine::SpriteRenderer* s = spriteRenderer.get()) s->SetEnabled(true);
    if (engine::TextRenderer* m = meshRenderer.get()) m->SetEnabled(true);
}
