/*
 * Counts distinct dialog names and runs the counter's brief appearance. AddDialog does the
 * counting and the text at once, then leaves the showing to routines: Fade drives the alpha, and
 * Rainbow drives the text colour beside it once the count is complete. A new name stops the
 * routines still running before it starts its own, so two fades do not work on the same alpha.
 */
#include "game/dialog/DialogCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

REGISTER_COMPONENT(DialogCounter)
void DialogCounter::Reflect(TypeBuilder<DialogCounter>& t) {
    t.Field("totalDialogCount", &DialogCounter::totalDialogCount);
    t.Field("fadeTime", &DialogCounter::fadeTime);
    t.Field("holdTime", &DialogCounter::holdTime);
    t.Field("text", &DialogCounter::text);
    t.Field("canvasGroup", &DialogCounter::canvasGroup);
    t.Private("dialogs", &DialogCounter::dialogs);
    t.Operation("AddDialog", &DialogCounter::AddDialog);
}

void DialogCounter::Awake() {
    if (canvasGroup) canvasGroup->alpha = 0;
}

void DialogCounter::AddDialog(const std::string& dialog) {
    if (std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end()) return;
    dialogs.push_back(dialog);
    if (text)
        text->text = "已收集对话(" + std::to_string(dialogs.size()) + "/" + std::to_string(totalDialogCount) + ")";
    // The counter may sit on an object that is switched off; it still counts, it only cannot show.
    if (!isActiveAndEnabled()) return;
    StopAllRoutines();
    if (static_cast<int>(dialogs.size()) >= totalDialogCount) {
        holdTime = kCompleteHold;
        // Covers the whole of Fade: with a fadeTime of 0.5 the two fades take 1 s and the hold 10
        // s, so the colours run for 11 s.
        StartRoutine(Rainbow(fadeTime * 2 + kCompleteHold));
    }
    StartRoutine(Fade());
}

Routine DialogCounter::Fade() {
    for (float t = 0; t < fadeTime; t += Time::deltaTime()) {
        if (canvasGroup) canvasGroup->alpha = t / fadeTime;
        co_await NextFrame();
    }
    // The fade-in stops one frame short of 1; the hold shows the counter fully.
    if (canvasGroup) canvasGroup->alpha = 1;
    co_await WaitForSeconds(holdTime);
    for (float t = 0; t < fadeTime; t += Time::deltaTime()) {
        if (canvasGroup) canvasGroup->alpha = 1 - t / fadeTime;
        co_await NextFrame();
    }
    if (canvasGroup) canvasGroup->alpha = 0;
}

Routine DialogCounter::Rainbow(float duration) {
    for (float elapsed = 0; elapsed < duration; elapsed += Time::deltaTime()) {
        float t = 2 * Time::time();
        // A triangle wave that goes from 0 up to 1 and back once a second: at time 0.25 t is 0.5
        // and the hue 0.5, at 0.5 the hue is 1, at 0.75 it is 0.5 again.
        float hue = 1 - std::fabs(std::clamp(std::fmod(t, 2.f), 0.f, 2.f) - 1);
        if (text) text->color = Color::HSVToRGB(hue, 1, 1);
        co_await NextFrame();
    }
}
