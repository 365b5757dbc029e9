/*
 * Each frame this turns the boss's hit count and remaining shield into two bar fills and slides
 * the bars' frame towards its shown or hidden place. Awake works out both places once from the
 * screen's extra width. Update reads the boss afresh each time, so a changed hit count or shield
 * needs no notification. isOnScreen is only read here; setting or clearing it elsewhere starts the
 * slide.
 */
#include "game/bosses/L1BossHealthTextController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/bosses/L1BossController.h"
#include "game/ui/ExtraUIWidth.h"

REGISTER_COMPONENT(L1BossHealthTextController)
void L1BossHealthTextController::Reflect(engine::TypeBuilder<L1BossHealthTextController>& t) {
    t.Private("boss", &L1BossHealthTextController::boss);
    t.Field("healthBar", &L1BossHealthTextController::healthBar);
    t.Field("shieldBar", &L1BossHealthTextController::shieldBar);
    t.Field("healthBarFrame", &L1BossHealthTextController::healthBarFrame);
    t.Field("isOnScreen", &L1BossHealthTextController::isOnScreen);
    t.Field("targetX", &L1BossHealthTextController::targetX);
    t.Field("hiddenX", &L1BossHealthTextController::hiddenX);
}

// With 3 of 10 answers given the fill is 7 / 10 = 0.7; the clamp keeps it at 0 once hitCount
// passes the maximum.
float L1BossHealthTextController::HealthFill(int hitCount, int hitMaxCount) {
    if (hitMaxCount <= 0) return 0;
    return engine::math::Clamp01(static_cast<float>(hitMaxCount - hitCount) / static_cast<float>(hitMaxCount));
}

// A full shield fills kShieldBarPart, not 1: with shieldHP 10, a health of 5 gives 5 * 0.7384616 /
// 10, about 0.369.
float L1BossHealthTextController::ShieldFill(int shieldHealth, int shieldHP) {
    if (shieldHP <= 0) return 0;
    return static_cast<float>(std::max(shieldHealth, 0)) * kShieldBarPart / static_cast<float>(shieldHP);
}

void L1BossHealthTextController::Awake() {
    if (healthBarFrame) _frameRect = healthBarFrame->GetComponent<engine::UIRect>();
    if (!_frameRect) engine::Log::Warning("L1BossHealthTextController: the bar frame has no UIRect");
    boss = runtime().FindObjectOfType<L1BossController>(true);
    if (!boss) {
        engine::Log::Error("No L1BossController found in scene");
        return;
    }
    targetX = -0.5f * ExtraUIWidth(kDesignWidth);
    hiddenX = targetX + kSlideDistance;
    // The frame starts hidden. An extra width of 100 puts targetX at -50 and hiddenX at 22.
    if (_frameRect) _frameRect->anchoredPosition.x = hiddenX;
}

void L1BossHealthTextController::Update() {
    const L1BossController* b = boss.get();
    if (healthBar) healthBar->fillAmount = b ? HealthFill(b->hitCount, b->hitMaxCount) : 0.f;
    if (shieldBar) shieldBar->fillAmount = b ? ShieldFill(b->RemainShieldHP(), b->shieldHP) : 0.f;
    if (!_frameRect) return;
    float& x = _frameRect->anchoredPosition.x;
    const float step = kSlideSpeed * engine::Time::deltaTime();
    // The min and max stop a step at its end, so the frame cannot overshoot; a frame already
    // beyond its end snaps to it. At 0.02 s per frame a step is 2 units and the slide takes 36
    // frames.
    if (isOnScreen) x = x > targetX ? std::max(x - step, targetX) : targetX;
    else x = x < hiddenX ? std::min(x + step, hiddenX) : hiddenX;
}
