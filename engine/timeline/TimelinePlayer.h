#pragma once
// TimelinePlayer: plays a Timeline against the scene, by scaled game time (the TimelineSystem advances it
// after Update, before animation controllers, so a state a cue plays is posed in the same frame). Cues fire
// once each as playback passes them, in time order, also when one long frame passes several; a cue at 0
// fires inside Play. Targets are found when playback starts. Play, Stop and every query are safe inside
// physics callbacks and inside the cues themselves.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"
#include "engine/timeline/Timeline.h"

namespace engine {

class TimelineSystem;

enum class PlayState { Stopped, Playing };
/// At the end: stop (None), stay at the end still playing (Hold), or start over (Loop).
enum class TimelineWrap { None, Hold, Loop };

class TimelinePlayer : public Component {
public:
    std::shared_ptr<Timeline> timeline;
    bool playOnAwake = true;  ///< plays whenever the component becomes enabled and active
    TimelineWrap wrap = TimelineWrap::None;

    /// Raised once when playback stops: at the end (wrap None), on Stop, or when the player is disabled.
    Event<> stopped;

    /// Plays `timeline` from 0 (again from 0 when it is already playing; no `stopped` for the cut-off run).
    void Play();
    /// Makes `t` the timeline and plays it from 0.
    void Play(std::shared_ptr<Timeline> t);
    /// Stops where it is; activation tracks get their `after` state; raises `stopped`. No-op when stopped.
    void Stop();

    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    /// Seconds of playback reached; stays where playback stopped (the duration after a run to the end).
    float time() const { return static_cast<float>(time_); }
    /// Seconds of the timeline playing (or set), 0 when none.
    float duration() const;

    /// Moves playback by `dt` seconds of game time; the TimelineSystem calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Target {
        Ref<SceneObject> object;
        bool wasActive = false;
    };
    SceneObject* Resolve(const std::string& path);
    void Begin();
    void SetActivationStates(float at);
    bool FireUpTo(double t, unsigned generation);
    void Fire(const TimelineCue& cue);
    void Finish(bool raise);

    friend class TimelineSystem;
    TimelineSystem* system_ = nullptr;
    int systemIndex_ = -1;

    std::shared_ptr<Timeline> playing_;
    std::vector<Target> targets_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    size_t nextCue_ = 0;
    unsigned generation_ = 0;

    float _time = 0;
    bool _playing = false;
    REFLECT_TYPE(TimelinePlayer)
};

}  // namespace engine

REFLECT_ENUM(engine::TimelineWrap, "None", "Hold", "Loop")
