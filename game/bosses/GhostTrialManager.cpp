/*
 * Spawns blocks on a clock and counts their deaths until the trial is passed. OnTrialStart
 * launches the SpawnClock routine, which calls SpawnBlock after each interval; SpawnBlock
 * subscribes OnHitIncrease to the new block's death event, and that handler raises `hitCount`. The
 * same count ends the clock's loop, so clock and handler meet only through this field.
 */
#include "game/bosses/GhostTrialManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "game/enemies/EnemyHealth.h"
#include "game/ui/HintTextController.h"

REGISTER_COMPONENT(GhostTrialManager)

void GhostTrialManager::Reflect(engine::TypeBuilder<GhostTrialManager>& t) {
    t.Field("ghostBlocks", &GhostTrialManager::ghostBlocks);
    t.Field("spawnInterval", &GhostTrialManager::spawnInterval);
    t.Field("LeftUpCorner", &GhostTrialManager::LeftUpCorner);
    t.Field("RightDownCorner", &GhostTrialManager::RightDownCorner);
    t.Field("totalNumber", &GhostTrialManager::totalNumber);
    t.Field("hitCount", &GhostTrialManager::hitCount);
    t.Field("onTrialPass", &GhostTrialManager::onTrialPass);
    t.Private("_started", &GhostTrialManager::_started);
    t.Private("_passed", &GhostTrialManager::_passed);
    t.Operation("OnTrialStart", &GhostTrialManager::OnTrialStart);
}

namespace {
// A count stays on the hint line until the next one replaces it.
constexpr float kCountShowTime = 500;
constexpr float kPassShowTime = 10;
}  // namespace

void GhostTrialManager::OnTrialStart() {
    // A second start (the trigger entered again) would spawn two blocks per interval.
    if (_started) return;
    _started = true;
    StartRoutine(SpawnClock());
}

engine::Routine GhostTrialManager::SpawnClock() {
    // The count is tested before the wait, not after it. If the last needed hit lands during a
    // wait, one more block still appears before the loop ends.
    while (hitCount < totalNumber) {
        const float next = engine::Time::time() + spawnInterval;
        co_await engine::WaitUntil([next] { return engine::Time::time() >= next; });
        SpawnBlock();
    }
}

engine::SceneObject* GhostTrialManager::SpawnBlock() {
    // Two templates take turns at random; with only one listed, that one every time.
    const int choices = static_cast<int>(std::min<size_t>(ghostBlocks.size(), 2));
    const std::shared_ptr<engine::Template>* pick = nullptr;
    // The index relies on Range leaving out its upper bound: with two choices it gives 0 or 1.
    if (choices > 0) pick = &ghostBlocks[static_cast<size_t>(engine::Random::Range(0, choices))];
    // Covers both an empty list and a listed template that is null.
    if (!pick || !*pick) {
        // The clock comes back every interval, so the error is logged once and then kept quiet.
        if (!_warnedNoTemplate)
            engine::Log::Error(engine::Runtime::Describe(this) + ": no ghost block template to spawn");
        _warnedNoTemplate = true;
        return nullptr;
    }
    if (!LeftUpCorner || !RightDownCorner) {
        engine::Log::Error(engine::Runtime::Describe(this) + ": the spawn rectangle needs both corners");
        return nullptr;
    }
    const engine::Vec3 lu = LeftUpCorner->transform.position();
    const engine::Vec3 rd = RightDownCorner->transform.position();
    const float x = engine::Random::Range(lu.x, rd.x);
    // The lower corner's y comes first because y grows upward, which keeps the range in ascending
    // order.
    const float y = engine::Random::Range(rd.y, lu.y);
    engine::SceneObject* block = engine::Spawn(*pick, {x, y, 0});
    if (!block) return nullptr;
    // Without an EnemyHealth the block still appears and is returned, but it can never add to the
    // count.
    if (auto* health = block->GetComponent<EnemyHealth>())
        health->OnEnemyDie.Subscribe(this, &GhostTrialManager::OnHitIncrease);
    else
        engine::Log::Warning(engine::Runtime::Describe(this) + ": ghost block " + block->name +
                             " has no EnemyHealth to answer");
    return block;
}

void GhostTrialManager::OnHitIncrease() {
    ++hitCount;
    ShowHint(std::to_string(hitCount) + "/" + std::to_string(totalNumber), kCountShowTime);
    // The count is shown before this test, so the winning hit first writes "30/30" and then
    // replaces it with the pass line. Later hits go the same way and show the pass again.
    if (hitCount < totalNumber) return;
    ShowHint("PASS!!!!!!", kPassShowTime);
    // Blocks still out may be answered after the pass; the room opens once.
    if (_passed) return;
    _passed = true;
    engine::Log::Info("Pass here! Open the door!");
    onTrialPass.Invoke();
}

void GhostTrialManager::ShowHint(const std::string& text, float seconds) {
    // The hint line is looked up on each call; a scene without one shows no text, yet counting and
    // passing still work.
    if (auto* line = runtime().FindObjectOfType<HintTextController>()) line->SetHint(text, seconds);
}
