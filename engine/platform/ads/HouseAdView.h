#pragma once
// HouseAdView: the behaviour on the root of a house advertisement's creative. It counts the seconds down on
// its countdown text and reports once how the advertisement ended: skipped (its skip button, or a key
// pressed and released while it shows) or run out. A click elsewhere on the creative reports a click and
// leaves it showing. Presses end on the release, so nothing of a skip reaches the scene that follows.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace engine::ads {

class HouseAdView : public Behaviour, public PointerClickHandler {
public:
    enum class Outcome { Click, Skip, TimeOver };

    Ref<Text> countdownText;      ///< shows skipLabel and the whole seconds left
    Ref<SceneObject> skipButton;  ///< carries the Button that skips
    std::string skipLabel = "SKIP";

    /// Starts the countdown of `seconds` (real time); `report` hears each click and the one ending.
    void Begin(float seconds, std::function<void(Outcome)> report);
    bool finished() const { return finished_; }
    float secondsLeft() const { return left_; }

    void Start() override;
    void Update() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void Skip();
    void Finish(Outcome outcome);
    void ShowSeconds();
    std::function<void(Outcome)> report_;
    float left_ = 0;
    int shownSeconds_ = -1;
    bool running_ = false;
    bool finished_ = false;
    bool keysArmed_ = false;  // no key was held when it began, or all were let go since
    bool keyWentDown_ = false;
    REFLECT_TYPE(HouseAdView)
};

}  // namespace engine::ads
