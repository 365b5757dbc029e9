#pragma once
// The dialog box. Switching its object on plays the script in `textFile`: text lines are typed into
// `textLabel` one code point at a time, and the control lines between them change the portrait, the typing
// speed, a virtual camera's priority or start a timeline. While it runs the hero stands frozen with its
// input on the "UI" map, and the touch layer and the health bar are hidden (the music gives way to the
// ambient channel when enableMusicControl is on). Confirm completes the line being typed or starts the
// next; holding skip or Escape races through; seven fast confirms in a row show the skip hint once. After
// the last line the box switches itself off, lets the hero go and raises OnDialogEnd.
//
// A script with no text line plays nothing: it is reported, OnDialogEnd is raised and the box goes off
// again without touching the hero or the screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InputValue.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/EventList.h"
#include "engine/data/Reflection.h"
#include "game/dialog/DialogScript.h"

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
class Text;
class TextAsset;
class Timeline;
class TimelinePlayer;
}  // namespace engine
namespace Player {
class PlayerController;
}
class HealthTextController;

/// A speaker's portrait: a script line equal to `name` shows `image`.
struct ProfileImage {
    std::shared_ptr<engine::Sprite> image;
    std::string name;
    REFLECT_TYPE(ProfileImage)
};

class DialogSystem : public engine::Behaviour {
public:
    static constexpr int kLongLine = 90;  ///< code points; longer lines may not fit the box

    engine::Ref<engine::Text> textLabel;                   ///< receives the typed line
    engine::Ref<engine::Image> faceImage;                  ///< the current speaker's portrait
    std::shared_ptr<engine::TextAsset> textFile;           ///< the script; set it before switching the box on
    int index = 0;                                         ///< entry of textList processed next
    float textSpeed = 0.05f;                               ///< seconds of game time after each typed character
    std::vector<ProfileImage> faces;                       ///< portraits by speaker name
    bool textFinished = true;                              ///< no line is being typed
    bool cancelTyping = false;                             ///< show the rest of the line at the next character
    std::vector<std::string> textList;                     ///< the script's entries
    engine::Ref<engine::TimelinePlayer> playableDirector;  ///< plays "$" lines; the scene's first when unset
    std::vector<std::shared_ptr<engine::Timeline>> timelines;
    engine::EventList OnDialogEnd;                           ///< raised once when a dialog ends
    bool enableMusicControl = false;                         ///< the music fades to the ambient channel while it runs
    engine::Ref<HealthTextController> healthTextController;  ///< hidden while it runs; the scene's when unset
    engine::Ref<engine::CanvasGroup> SkipHint;               ///< its alpha shows the skip hint
    float lastClickTime = 0;                                 ///< game time of the previous confirm
    int fastClickCount = 0;                                  ///< fast confirms in a row
    static constexpr float fastClickThreshold = 0.5f;        ///< seconds between two confirms that count as fast
    static constexpr int fastClickLimit = 6;                 ///< fast confirms in a row that show the skip hint
    bool isSkipHintShow = false;                             ///< the skip hint was shown in this dialog
    bool onSkip = false;                                     ///< the skip input is held

    static constexpr float kSkipHintHold = 1.5f;  ///< seconds the skip hint stays fully shown
    static constexpr float kMusicFade = 0.5f;     ///< seconds the music and ambient channels take to swap

    /// Completes the line being typed, or starts the next one, or ends the dialog after the last.
    void OnConfirm();
    /// Input message of "UIConfirm" (through the hero): a press confirms.
    void OnUIConfirm(engine::InputValue value);
    /// Input message of "UIStart" (through the hero): held, it races through the script.
    void OnUIStart(engine::InputValue value);
    /// Plays timelines[index]; an index past the end plays the last one.
    void PlayFromTimelines(int timelineIndex);
    void SetMusicControl(bool enable) { enableMusicControl = enable; }
    /// Reads textFile into textList (and the control lines it holds); reports what it has to leave out.
    void GetTextFormFile(const std::shared_ptr<engine::TextAsset>& file);
    /// The box is on and a script is playing.
    bool isRunning() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SetTextUI();
    engine::Routine ShowSkipHint();
    /// Carries out a control or portrait entry; false when the entry is a text line.
    bool CarryOut(const DialogLine& line);
    void EndDialog();
    void RaiseDialogEnd();
    Player::PlayerController* FindHero() const;

    std::vector<DialogLine> _lines;  // parallel to textList
    bool _setUp = false;             // the enabling steps ran, so disabling has something to undo
    int _escapeKey = -1;
    REFLECT_TYPE(DialogSystem)
};
