/*
 * Awake collects the frame's rect, the fill's own colour and the hero, then works out the shown
 * and hidden positions and puts the frame at the hidden one. Update reads the hero's health afresh
 * every frame, so nothing has to notify the bar of a hit. The fill and the slide are independent:
 * either still works when the other's image is missing.
 */
#include "game/ui/HealthTextController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/ExtraUIWidth.h"

REGISTER_COMPONENT(HealthTextController)

void HealthTextController::Reflect(engine::TypeBuilder<HealthTextController>& t) {
    t.Field("healthBar", &HealthTextController::healthBar);
    t.Field("healthBarFrame", &HealthTextController::healthBarFrame);
    t.Field("isOnScreen", &HealthTextController::isOnScreen);
    t.Field("targetX", &HealthTextController::targetX);
    t.Field("hiddenX", &HealthTextController::hiddenX);
    t.Field("slideDistance", &HealthTextController::slideDistance);
    t.Field("lowHealthFraction", &HealthTextController::lowHealthFraction);
    t.Field("lowHealthColor", &HealthTextController::lowHealthColor);
    t.Private("_player", &HealthTextController::_player);
}

void HealthTextController::Awake() {
    if (healthBarFrame) {
        _frameRect = healthBarFrame->GetComponent<engine::UIRect>();
        if (!_frameRect) engine::Log::Warning("HealthTextController: the health bar frame has no UIRect");
    } else {
        engine::Log::Warning("HealthTextController: no healthBarFrame");
    }
    // Kept because Update overwrites the bar's colour every frame and needs the original to blend
    // from.
    if (!healthBar) engine::Log::Warning("HealthTextController: no healthBar");
    else _fillColor = healthBar->color;

    // An inactive hero (dead, waiting for its respawn) is still the scene's hero.
    _player = runtime().FindObjectOfType<Player::PlayerHealth>(true);
    if (!_player) {
        engine::Log::Error("No PlayerHealth found in scene");
        return;
    }

    // On a screen 1000 units wide the extra is 200, so targetX is 100 and, with a slideDistance of
    // 60, hiddenX is 40. At 800 or narrower they are 0 and -60. Both replace whatever values were
    // loaded into the fields.
    targetX = ExtraUIWidth(kDesignWidth) * 0.5f;
    hiddenX = targetX - slideDistance;
    if (_frameRect) _frameRect->anchoredPosition.x = hiddenX;
}

void HealthTextController::Update() {
    if (engine::Image* bar = healthBar.get()) {
        int maxHealth = _player ? _player->maxHealth : 0;
        // A missing hero gives a maximum of 0, which keeps _player from being read here and leaves
        // the bar empty.
        float fill = maxHealth > 0 ? static_cast<float>(_player->Health()) / static_cast<float>(maxHealth) : 0.f;
        bar->fillAmount = engine::math::Clamp01(fill);
        // Low health pulses; an empty bar (dead, respawning) says enough on its own.
        bool low = fill > 0 && fill <= lowHealthFraction;
        // Runs smoothly from 0 to 1 and back: at 2.5 pulses per second a cycle takes 0.4 s, with 0
        // at time 0 and the full lowHealthColor at 0.2 s.
        float pulse = low ? 0.5f - 0.5f * std::cos(engine::Time::time() * kPulsePerSecond * 2 * 3.14159265f) : 0.f;
        bar->color = engine::Color::Lerp(_fillColor, lowHealthColor, pulse);
    }
    if (!_frameRect) return;
    float& x = _frameRect->anchoredPosition.x;
    float step = kSlideSpeed * engine::Time::deltaTime();
    // min and max stop the last step at the goal: from 99 with a step of 2, x becomes 100, not
    // 101. An x already past the goal snaps to it.
    if (isOnScreen) x = x < targetX ? std::min(x + step, targetX) : targetX;
    else x = x > hiddenX ? std::max(x - step, hiddenX) : hiddenX;
}
