/*
 * Runs one countdown from Begin to Finish. The clock, the skip button and the keyboard can each
 * end it, and the running_ and finished_ flags make the first of them win. Clicks pass straight to
 * the report and change no state.
 */
#include "engine/platform/ads/HouseAdView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::ads {

REGISTER_COMPONENT(HouseAdView)
void HouseAdView::Reflect(TypeBuilder<HouseAdView>& t) {
    t.Field("countdownText", &HouseAdView::countdownText);
    t.Field("skipButton", &HouseAdView::skipButton);
    t.Field("skipLabel", &HouseAdView::skipLabel);
    t.Operation("Skip", &HouseAdView::Skip);
}

void HouseAdView::Begin(float seconds, std::function<void(Outcome)> report) {
    report_ = std::move(report);
    left_ = seconds;
    running_ = true;
    finished_ = false;
    const Keyboard* keys = Keyboard::current();
    // A key already held when the advertisement opens must be let go first, so its release does
    // not count as a skip.
    keysArmed_ = !(keys && keys->anyKeyHeld());
    keyWentDown_ = false;
    ShowSeconds();
}

void HouseAdView::Start() {
    if (!skipButton) return;
    if (auto* button = skipButton->GetComponent<Button>()) button->clicked.Subscribe(this, &HouseAdView::Skip);
}

void HouseAdView::Update() {
    if (!running_ || finished_) return;
    if (const Keyboard* keys = Keyboard::current()) {
        const bool held = keys->anyKeyHeld();
        if (!keysArmed_) keysArmed_ = !held;
        else if (held) keyWentDown_ = true;
        else if (keyWentDown_) return Finish(Outcome::Skip);
    }
    // Unscaled time keeps the countdown going while game time is slowed or paused.
    left_ -= Time::unscaledDeltaTime();
    if (left_ <= 0) return Finish(Outcome::TimeOver);
    ShowSeconds();
}

void HouseAdView::OnPointerClick(const PointerEvent&) {
    if (running_ && !finished_ && report_) report_(Outcome::Click);
}

void HouseAdView::Skip() {
    if (running_ && !finished_) Finish(Outcome::Skip);
}

void HouseAdView::Finish(Outcome outcome) {
    // Set before reporting, so a Skip made from inside the report cannot end it twice.
    finished_ = true;
    left_ = std::max(left_, 0.0f);
    if (report_) report_(outcome);
    sceneObject().SetActive(false);
}

void HouseAdView::ShowSeconds() {
    // Rounded up: 4.2 left shows 5, and 0 does not appear while time remains. The text is rebuilt
    // only when the whole number changes.
    const int seconds = std::max(0, static_cast<int>(std::ceil(left_)));
    if (seconds == shownSeconds_ || !countdownText) return;
    shownSeconds_ = seconds;
    countdownText->text = skipLabel + "  " + std::to_string(seconds);
}

}  // namespace engine::ads
