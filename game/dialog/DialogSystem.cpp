/*
 * Plays a dialog script in the text box while the hero is held. Switching the object on parses the
 * script, takes over input, interface and music, and starts SetTextUI, which carries out control
 * lines until it meets words and then types those. OnConfirm moves things forward: during typing
 * it asks for the rest of the line, afterwards it starts the next one, and past the last entry it
 * ends the dialog. index, textFinished and cancelTyping carry the progress between the two.
 * EndDialog switches the object off, which makes OnDisable give back what OnEnable took, and then
 * tells the listeners.
 */
#include "game/dialog/DialogSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MusicPlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/TextAsset.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dialog/DialogCounter.h"
#include "game/player/PlayerController.h"
#include "game/ui/HealthTextController.h"
#include "game/ui/TouchUIController.h"

using namespace engine;

REGISTER_STRUCT(ProfileImage)
void ProfileImage::Reflect(TypeBuilder<ProfileImage>& t) {
    t.Field("image", &ProfileImage::image);
    t.Field("name", &ProfileImage::name);
}

REGISTER_COMPONENT(DialogSystem)
void DialogSystem::Reflect(TypeBuilder<DialogSystem>& t) {
    t.Field("textLabel", &DialogSystem::textLabel);
    t.Field("faceImage", &DialogSystem::faceImage);
    t.Field("textFile", &DialogSystem::textFile);
    t.Private("index", &DialogSystem::index);
    t.Field("textSpeed", &DialogSystem::textSpeed);
    t.Field("faces", &DialogSystem::faces);
    t.Private("textFinished", &DialogSystem::textFinished);
    t.Private("cancelTyping", &DialogSystem::cancelTyping);
    t.Private("textList", &DialogSystem::textList);
    t.Field("playableDirector", &DialogSystem::playableDirector);
    t.Field("timelines", &DialogSystem::timelines);
    t.Field("OnDialogEnd", &DialogSystem::OnDialogEnd);
    t.Field("enableMusicControl", &DialogSystem::enableMusicControl);
    t.Field("healthTextController", &DialogSystem::healthTextController);
    t.Field("SkipHint", &DialogSystem::SkipHint);
    t.Private("lastClickTime", &DialogSystem::lastClickTime);
    t.Private("fastClickCount", &DialogSystem::fastClickCount);
    t.Private("isSkipHintShow", &DialogSystem::isSkipHintShow);
    t.Private("onSkip", &DialogSystem::onSkip);
    t.Operation("OnConfirm", &DialogSystem::OnConfirm);
    t.Operation("OnUIConfirm", &DialogSystem::OnUIConfirm);
    t.Operation("OnUIStart", &DialogSystem::OnUIStart);
    t.Operation("PlayFromTimelines", &DialogSystem::PlayFromTimelines);
    t.Operation("SetMusicControl", &DialogSystem::SetMusicControl);
}

namespace {
bool UsableSpeed(float s) { return std::isfinite(s) && s >= 0 && s <= DialogScript::kMaxTextSpeed; }
}  // namespace

void DialogSystem::Awake() {
    _escapeKey = Keyboard::KeyFromName("Escape");
    if (!UsableSpeed(textSpeed)) {
        Log::Warning("DialogSystem: textSpeed " + std::to_string(textSpeed) + " is outside 0 to 1 seconds; using 0.05");
        textSpeed = 0.05f;
    }
}

// _setUp goes up only when the script has words, so a box whose script ended at once reports
// false; DialogSetter relies on that to decide whether to hold the hero.
bool DialogSystem::isRunning() const { return _setUp && isActiveAndEnabled(); }

Player::PlayerController* DialogSystem::FindHero() const {
    return runtime().FindObjectOfType<Player::PlayerController>();
}

void DialogSystem::GetTextFormFile(const std::shared_ptr<TextAsset>& file) {
    textList.clear();
    _lines.clear();
    index = 0;
    if (!playableDirector) playableDirector = runtime().FindObjectOfType<TimelinePlayer>();
    if (!file) return;
    DialogScript script = DialogScript::Parse(file->text, file->name + ".txt", static_cast<int>(timelines.size()));
    for (auto& problem : script.problems) Log::Warning(problem);
    for (auto& line : script.lines) {
        if (utf8::CodePointCount(line.text) > kLongLine)
            Log::Warning("\"" + line.text + "\" This line is too long, this may won't be shown correctly!");
        // textList and _lines are filled in step, one entry for each accepted line, so index fits
        // both: OnConfirm measures the end by the first, SetTextUI by the second.
        textList.push_back(line.text);
    }
    _lines = std::move(script.lines);
}

void DialogSystem::OnEnable() {
    _setUp = false;
    GetTextFormFile(textFile);
    textFinished = true;
    // The box can be switched off in mid-line; a cancelTyping left over from then would show the
    // first line whole instead of typing it.
    cancelTyping = false;
    // A Words entry that equals a portrait's name only changes the picture, so it does not count
    // as text. A script made up of such entries and control lines ends below without carrying them
    // out.
    bool hasWords = std::any_of(_lines.begin(), _lines.end(), [&](const DialogLine& l) {
        if (l.kind != DialogLineKind::Words) return false;
        return std::none_of(faces.begin(), faces.end(), [&](const ProfileImage& f) { return f.name == l.text; });
    });
    if (!hasWords) {
        // Nothing to show: freezing the hero here would leave it waiting for a confirm that ends nothing.
        Log::Warning("DialogSystem: " + (textFile ? "the script " + textFile->name : std::string("no script")) +
                     " has no text line to show; the dialog ends at once");
        // _setUp is still false, so OnDisable returns at once and does not restore things that
        // were never taken.
        sceneObject().SetActive(false);
        RaiseDialogEnd();
        return;
    }
    _setUp = true;

    // Found here rather than at wake: a health bar spawned after the box woke is found too.
    if (!healthTextController) healthTextController = runtime().FindObjectOfType<HealthTextController>();
    if (healthTextController) healthTextController->isOnScreen = false;
    StartRoutine(SetTextUI());
    if (Player::PlayerController* hero = FindHero()) {
        if (auto* input = hero->GetComponent<PlayerInput>()) input->SwitchCurrentActionMap("UI");
        hero->OnDialogConfirm.Subscribe(this, &DialogSystem::OnUIConfirm);
        hero->OnDialogSkip.Subscribe(this, &DialogSystem::OnUIStart);
        hero->onDialog = true;
    }
    if (auto* counter = runtime().FindObjectOfType<DialogCounter>()) counter->AddDialog(textFile->resourceName());
    if (TouchUIController* touch = TouchUIController::instance()) touch->SetTouchUIParent(false);
    if (SkipHint) SkipHint->alpha = 0;
    isSkipHintShow = false;
    lastClickTime = 0;
    fastClickCount = 0;
    if (MusicPlayer* music = MusicPlayer::instance(); music && enableMusicControl) {
        // Fades begun by the previous dialog's end may still be running. That end also sent the
        // ambient channel towards 0, so its volume is set again before it plays.
        music->StopFades();
        music->FadeTo(MusicChannel::Music, 0, kMusicFade);
        music->SetVolume(MusicChannel::Ambient, music->ambientVolume);
        music->PlayAmbient();
    }
}

void DialogSystem::OnDisable() {
    if (!_setUp) return;
    _setUp = false;
    if (healthTextController) healthTextController->isOnScreen = true;
    if (TouchUIController* touch = TouchUIController::instance()) touch->SetTouchUIParent(true);
    if (Player::PlayerController* hero = FindHero()) {
        if (auto* input = hero->GetComponent<PlayerInput>()) input->SwitchCurrentActionMap("Player");
        hero->OnDialogConfirm.Unsubscribe(this, &DialogSystem::OnUIConfirm);
        hero->OnDialogSkip.Unsubscribe(this, &DialogSystem::OnUIStart);
    }
    // The listener is gone by now, so the release of a skip button still held would not be heard;
    // left set, onSkip would rush the next dialog too.
    onSkip = false;
    if (MusicPlayer* music = MusicPlayer::instance(); music && enableMusicControl) {
        music->StopFades();
        music->FadeTo(MusicChannel::Music, music->musicVolume, kMusicFade);
        music->FadeTo(MusicChannel::Ambient, 0, kMusicFade);
    }
}

void DialogSystem::Update() {
    Keyboard* keyboard = Keyboard::current();
    // While skip is held this confirms every frame: one call has the current line completed, a
    // later one starts the next, until the script runs out.
    if ((keyboard && keyboard->IsHeld(_escapeKey)) || onSkip) OnConfirm();
}

void DialogSystem::OnUIConfirm(InputValue value) {
    if (value.isPressed()) OnConfirm();
}

void DialogSystem::OnUIStart(InputValue value) { onSkip = value.isPressed(); }

void DialogSystem::OnConfirm() {
    if (!isRunning()) return;
    if (index >= static_cast<int>(textList.size())) {
        EndDialog();
        return;
    }
    if (!textFinished) cancelTyping = true;
    else if (!cancelTyping) StartRoutine(SetTextUI());

    if (isSkipHintShow || onSkip) return;
    // A press after a pause sets the count to 0 and each quick one after it adds 1, so a limit of
    // 3 would be met by the third quick press. The hint shows once per dialog, since
    // isSkipHintShow is cleared only in OnEnable.
    if (Time::time() - lastClickTime < fastClickThreshold) {
        if (++fastClickCount >= fastClickLimit) {
            StartRoutine(ShowSkipHint());
            isSkipHintShow = true;
        }
    } else {
        fastClickCount = 0;
    }
    lastClickTime = Time::time();
    Log::Info("fastClickCount" + std::to_string(fastClickCount));
}

void DialogSystem::EndDialog() {
    if (Player::PlayerController* hero = FindHero()) {
        hero->onDialog = false;
        hero->OnDialogConfirm.Unsubscribe(this, &DialogSystem::OnUIConfirm);
        hero->OnDialogSkip.Unsubscribe(this, &DialogSystem::OnUIStart);
    }
    // Closed before the listeners run, because DialogSetter refuses to start a dialog while the
    // panel is active. index is reset before them too, so that the reset cannot disturb a dialog
    // they start.
    sceneObject().SetActive(false);
    index = 0;
    RaiseDialogEnd();
}

void DialogSystem::RaiseDialogEnd() {
    // On a copy: a listener may rewire the list (or start the next dialog) while it runs.
    EventList listeners = OnDialogEnd;
    listeners.Invoke();
}

bool DialogSystem::CarryOut(const DialogLine& line) {
    switch (line.kind) {
        case DialogLineKind::Camera: {
            if (SceneObject* obj = runtime().FindByName(line.cameraName))
                if (auto* cam = obj->GetComponent<VirtualCamera>()) cam->priority = line.priority;
            return true;
        }
        case DialogLineKind::Speed: textSpeed = line.speed; return true;
        case DialogLineKind::Timeline: PlayFromTimelines(line.timeline); return true;
        case DialogLineKind::Words:
            for (auto& face : faces) {
                if (face.name != line.text) continue;
                if (faceImage) faceImage->sprite = face.image;
                return true;
            }
            return false;
    }
    return false;
}

Routine DialogSystem::SetTextUI() {
    textFinished = false;
    if (textLabel) textLabel->text.clear();
    const int count = static_cast<int>(_lines.size());
    while (index < count && CarryOut(_lines[index])) ++index;
    // Reached when control lines close the script: they run on the confirm after the last text,
    // and this call then ends the dialog with no further press.
    if (index >= count) {
        OnConfirm();
        co_return;
    }
    // The reference is held across the waits below, so _lines must not be replaced while a line is
    // being typed.
    const std::string& line = _lines[index].text;
    size_t shown = 0;
    for (;;) {
        if (shown >= line.size() || cancelTyping) {
            if (textLabel) textLabel->text = line;
            textFinished = true;
            cancelTyping = false;
            ++index;
            co_return;
        }
        // Whole UTF-8 characters are appended: a three-byte one takes shown from 0 to 3, so the
        // label does not show half a character.
        size_t next = utf8::NextCodePoint(line, shown);
        if (textLabel) textLabel->text.append(line, shown, next - shown);
        shown = next;
        co_await WaitForSeconds(textSpeed);
    }
}

Routine DialogSystem::ShowSkipHint() {
    if (!SkipHint) co_return;
    // SkipHint is tested again after each wait because it may have gone meanwhile. The alpha
    // changes by the frame time, so each fade takes about 1 s.
    while (SkipHint && SkipHint->alpha < 1) {
        SkipHint->alpha += Time::deltaTime();
        co_await NextFrame();
    }
    if (!SkipHint) co_return;
    SkipHint->alpha = 1;
    co_await WaitForSeconds(kSkipHintHold);
    while (SkipHint && SkipHint->alpha > 0) {
        SkipHint->alpha -= Time::deltaTime();
        co_await NextFrame();
    }
    if (SkipHint) SkipHint->alpha = 0;
}

void DialogSystem::PlayFromTimelines(int timelineIndex) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound of 0.
    if (timelines.empty()) {
        Log::Warning("DialogSystem: no timelines to play");
        return;
    }
    if (!playableDirector) {
        Log::Warning("DialogSystem: no timeline player for timeline " + std::to_string(timelineIndex));
        return;
    }
    // A negative index would read before the list; it plays the first, as one past the end plays the last.
    size_t i = static_cast<size_t>(std::clamp(timelineIndex, 0, static_cast<int>(timelines.size()) - 1));
    playableDirector->Play(timelines[i]);
}
