/*
 * Mirrors a parent's shield state onto a set of sprites: Awake collects them once, and LateUpdate
 * polls the health and calls Show only when the answer changes.
 */
#include "game/enemies/ShieldBubble.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyHealth.h"

REGISTER_COMPONENT(ShieldBubble)
void ShieldBubble::Reflect(engine::TypeBuilder<ShieldBubble>& t) {
    t.Private("_health", &ShieldBubble::_health);
    t.Private("_shown", &ShieldBubble::_shown);
}

void ShieldBubble::Awake() {
    _health = sceneObject().GetComponentInParent<EnemyHealth>(true);
    if (!_health) engine::Log::Warning(engine::Runtime::Describe(this) + ": no EnemyHealth above it");
    std::vector<engine::SpriteRenderer*> sprites;
    sceneObject().GetComponentsInChildren(sprites, true);
    // Sprites added after waking are not in this list, so Show does not reach them.
    for (engine::SpriteRenderer* s : sprites) _sprites.emplace_back(s);
}

void ShieldBubble::LateUpdate() {
    EnemyHealth* h = _health.get();
    bool up = h && h->IsAlive() && !h->isShieldOff();
    // _shown starts true, so a bubble without a shield or an EnemyHealth is hidden at the first
    // LateUpdate.
    if (up != _shown) Show(up);
}

void ShieldBubble::Show(bool show) {
    _shown = show;
    for (auto& s : _sprites)
        if (engine::SpriteRenderer* r = s.get()) r->SetEnabled(show);
}
