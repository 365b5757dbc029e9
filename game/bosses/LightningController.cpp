/*
 * Counts up on a timer and shows the count as bits on a row of animators and as text. Update keeps
 * the count in lightningNumber and hands it to SetInt, which does the display and is also
 * registered as an operation. Awake has to run before SetInt, which uses the hash made there.
 */
#include "game/bosses/LightningController.h"

#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(LightningController)

void LightningController::Reflect(engine::TypeBuilder<LightningController>& t) {
    t.Field("numberText", &LightningController::numberText);
    t.Field("animators", &LightningController::animators);
    t.Field("CountingInterval", &LightningController::CountingInterval);
    t.Field("IsCounting", &LightningController::IsCounting);
    t.Private("lightningNumber", &LightningController::lightningNumber);
    t.Private("countingTime", &LightningController::countingTime);
    t.Operation("SetInt", &LightningController::SetInt);
}

void LightningController::Awake() { _lightningHash = engine::AnimationController::StringToHash("Lightning"); }

long long LightningController::Limit() const {
    // More lamps than an int has bits count as many as it has: every int number fits.
    size_t n = animators.size() < 31 ? animators.size() : 31;
    // Four lamps give 16, so 0 to 15 fit. With 31 lamps the limit is 2147483648, one more than a
    // 32-bit int holds, hence long long.
    return 1LL << n;
}

void LightningController::Update() {
    if (!IsCounting) return;
    countingTime += engine::Time::deltaTime();
    if (countingTime < CountingInterval) return;
    ++lightningNumber;
    // Time beyond the interval is dropped, so a slow frame adds one count, not several.
    countingTime = 0;
    // With three lamps the count goes 6, 7, 0; with no lamps the limit is 1 and it stays at 0.
    if (lightningNumber >= Limit()) {
        lightningNumber = 0;
        SetInt(0);
    } else {
        SetInt(lightningNumber);
    }
}

// Changes only what is shown: lightningNumber keeps its value, so a running count goes on from
// there.
void LightningController::SetInt(int number) {
    if (number < 0 || number >= Limit()) {
        engine::Log::Error("Number is out of range");
        return;
    }
    for (size_t i = 0; i < animators.size(); ++i) {
        engine::AnimationController* lamp = animators[i].get();
        if (!lamp) continue;
        // 5 is 101 in binary and lights lamps 0 and 2. Lamps from 31 up are switched off without
        // shifting, since shifting a 32-bit int by 32 or more is undefined.
        lamp->SetBool(_lightningHash, i < 31 && ((number >> i) & 1));
    }
    if (!numberText) return;
    std::string text = "=" + std::to_string(number);
    if (auto* ui = numberText->GetComponent<engine::Text>()) ui->text = text;
    if (auto* world = numberText->GetComponent<engine::TextRenderer>()) world->text = text;
}
