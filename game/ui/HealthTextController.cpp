#include "game/ui/HealthTextController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/ui/ExtraUIWidth.h"
#include "game/player/PlayerHealth.h"

REGISTER_COMPONENT(HealthTextController)

void HealthTextController::Reflect(engine::TypeBuilder<HealthTextController>& t) {
    t.Field("healthBar", &HealthTextController::healthBar);
    t.Field("healthBarFrame", &HealthTextController::healthBarFrame);
    t.Field("isOnScreen", &HealthTextController::isOnScreen);
    t.Field("targetX", &HealthTextController::targetX);
    t.Field("hiddenX", &HealthTextController::hiddenX);
    t.Private("_player", &HealthTextController::_player);
}

void HealthTextController::Awake() {
    if (healthBarFrame) {
        _frameRect = healthBarFrame->GetComponent<engine::UIRect>();
        if (!_frameRect) engine::Log::Warning("HealthTextController: the health bar frame has no UIRect");
    } else {
        engine::Log::Warning("HealthTextController: no healthBarFrame");
    }
    if (!healthBar) engine::Log::Warning("HealthTextController: no healthBar");

    // An inactive hero (dead, waiting for its respawn) is still the scene's hero.
    _player = runtime().FindObjectOfType<Player::PlayerHealth>(true);
    if (!_player) {
        engine::Log::Error("No PlayerHealth found in scene");
        return;
    }

    targetX = ExtraUIWidth(kDesignWidth) * 0.5f;
    hiddenX = targetX - kSlideDistance;
    if (_frameRect) _frameRect->anchoredPosition.x = hiddenX;
}

void HealthTextController::Update() {
    if (healthBar) {
        float fill = _player ? static_cast<float>(_player->Health()) * kFillPerHealth : 0.f;
        // More health than the bar holds shows a full bar.
        healthBar->fillAmount = engine::math::Clamp01(fill);
    }
    if (!_frameRect) return;
    float& x = _frameRect->anchoredPosition.x;
    float step = kSlideSpeed * engine::Time::deltaTime;
    if (isOnScreen) x = x < targetX ? std::min(x + step, targetX) : targetX;
    else x = x > hiddenX ? std::max(x - step, hiddenX) : hiddenX;
}
