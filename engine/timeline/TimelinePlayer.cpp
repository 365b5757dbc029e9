/*
 * Plays a timeline's sorted cues against objects in the scene. Play takes its own reference to the
 * timeline, then Begin finds the targets, applies the activation states for time 0 and fires the
 * cues there. Advance moves the clock and lets FireUpTo push the cue cursor forward, and Finish
 * ends the run. Cues and activation changes can call back into Play or Stop, so every start and
 * finish raises generation_; code that finds it changed belongs to an ended run and must return
 * without touching the player's state.
 */
#include "engine/timeline/TimelinePlayer.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/timeline/TimelineSystem.h"

namespace engine {

REGISTER_COMPONENT(TimelinePlayer)

void TimelinePlayer::Reflect(TypeBuilder<TimelinePlayer>& t) {
    t.Field("timeline", &TimelinePlayer::timeline);
    t.Field("playOnAwake", &TimelinePlayer::playOnAwake);
    t.Field("wrap", &TimelinePlayer::wrap);
    // These two mirror time_ and state_ for reflection. Playback writes them but does not read
    // them back.
    t.Private("_time", &TimelinePlayer::_time);
    t.Private("_playing", &TimelinePlayer::_playing);
    // The cast picks the overload without arguments.
    t.Operation("Play", static_cast<void (TimelinePlayer::*)()>(&TimelinePlayer::Play));
    t.Operation("Stop", &TimelinePlayer::Stop);
}

namespace {
// Loop passes one advance runs at most (a very short looping timeline and a long frame).
constexpr int kMaxLoopsPerAdvance = 64;
// Absorbs rounding in the summed clock: at 0.9999995 s a cue at 1 s already fires.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void TimelinePlayer::OnEnable() {
    if (Runtime* rt = sceneObject().runtime())
        if (auto* sys = rt->GetSystem<TimelineSystem>()) {
            system_ = sys;
            sys->Add(this);
        }
    if (playOnAwake && timeline) Play();
}

// Stop comes last because it raises `stopped`, and by then the player has left the system's list.
void TimelinePlayer::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
    Stop();
}

// The field may have been given another timeline during a run, so the one being played takes
// precedence.
float TimelinePlayer::duration() const {
    if (playing_ && state_ == PlayState::Playing) return playing_->duration;
    return timeline ? timeline->duration : 0.f;
}

void TimelinePlayer::Play(std::shared_ptr<Timeline> t) {
    timeline = std::move(t);
    Play();
}

void TimelinePlayer::Play() {
    if (!timeline) {
        Log::Warning(Runtime::Describe(this) + ": Play without a timeline");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning(Runtime::Describe(this) + ": Play on an inactive timeline player");
        return;
    }
    // Ends the old run before Begin records the targets' states. Otherwise a Revert track would
    // remember the state the old run had set instead of the one before it.
    if (state_ == PlayState::Playing) Finish(false);
    playing_ = timeline;
    Begin();
}

// A plain path is tried below the player first and then from the scene's roots, so a child hides a
// root object with the same path. The warning reads playing_, which must be set before this is
// called.
SceneObject* TimelinePlayer::Resolve(const std::string& path) {
    SceneObject& self = sceneObject();
    Runtime* rt = self.runtime();
    SceneObject* found = nullptr;
    if (path.empty() || path == ".") found = &self;
    else if (path[0] == '@') found = rt ? rt->FindByName(std::string_view(path).substr(1), true) : nullptr;
    else if (path[0] == '/') found = rt ? rt->FindByPath(std::string_view(path).substr(1)) : nullptr;
    else {
        found = self.FindChild(path);
        if (!found && rt) found = rt->FindByPath(path);
    }
    if (!found)
        Log::Warning(Runtime::Describe(this) + ": timeline '" + playing_->name + "' finds no object '" + path +
                     "'; its track is skipped");
    return found;
}

// Finds all targets before switching any, so wasActive records the state before this run even when
// two tracks share an object.
void TimelinePlayer::Begin() {
    state_ = PlayState::Playing;
    _playing = true;
    time_ = 0;
    _time = 0;
    nextCue_ = 0;
    unsigned gen = ++generation_;
    const Timeline& tl = *playing_;
    targets_.assign(tl.tracks.size(), Target{});
    for (size_t i = 0; i < tl.tracks.size(); ++i) {
        SceneObject* o = Resolve(tl.tracks[i].target);
        targets_[i].object = o;
        targets_[i].wasActive = o && o->activeSelf();
    }
    SetActivationStates(0);
    // Switching objects can run their components' callbacks. If one of them restarted or stopped
    // this player, the cues at 0 are no longer this run's to fire.
    if (generation_ != gen) return;
    FireUpTo(0, gen);
}

void TimelinePlayer::SetActivationStates(float at) {
    const Timeline& tl = *playing_;
    for (size_t i = 0; i < tl.tracks.size(); ++i) {
        if (tl.tracks[i].type != TimelineTrackType::Activation) continue;
        SceneObject* o = targets_[i].object.get();
        bool want = tl.tracks[i].ActiveAt(at);
        // Objects already in the wanted state are left alone.
        if (o && o->activeSelf() != want) o->SetActive(want);
    }
}

// Returns false when a cue ended or replaced the run; the caller must then leave the clock and
// cursor as they are.
bool TimelinePlayer::FireUpTo(double t, unsigned generation) {
    // Holds its own reference: a cue may replace the timeline being played.
    std::shared_ptr<Timeline> tl = playing_;
    while (nextCue_ < tl->cues.size() && tl->cues[nextCue_].at <= t + kTimeEpsilon) {
        // The cursor moves on before the call. If the cue restarts playback, Begin's reset to 0
        // then stands and this cue is not repeated by the old loop.
        const TimelineCue cue = tl->cues[nextCue_++];
        Fire(cue);
        if (generation_ != generation || state_ != PlayState::Playing) return false;
    }
    return true;
}

// The references into the timeline stay valid even if a cue replaces playing_, because FireUpTo
// holds the old one. A track with no target is skipped quietly, as Resolve has already warned.
void TimelinePlayer::Fire(const TimelineCue& cue) {
    const TimelineTrack& track = playing_->tracks[static_cast<size_t>(cue.track)];
    SceneObject* o = targets_[static_cast<size_t>(cue.track)].object.get();
    if (!o) return;
    if (cue.kind != TimelineCue::Fire) {
        o->SetActive(cue.kind == TimelineCue::Activate);
        return;
    }
    const TimelineItem& item = track.items[static_cast<size_t>(cue.item)];
    switch (track.type) {
        case TimelineTrackType::Animation:
            if (auto* ctrl = o->GetComponent<AnimationController>()) ctrl->Play(item.state, item.layer);
            else
                Log::Warning(Runtime::Describe(this) + ": " + o->Path() + " has no AnimationController to play '" +
                             item.state + "'");
            break;
        case TimelineTrackType::Audio:
            if (auto* src = o->GetComponent<AudioSource>()) src->PlayOneShot(item.clip, item.volume);
            else Log::Warning(Runtime::Describe(this) + ": " + o->Path() + " has no AudioSource to play a clip");
            break;
        case TimelineTrackType::Signal: {
            bool called = false;
            const auto& comps = o->components();
            // Walks by index and rereads the size, since an operation may change the component
            // list. A named component type reaches only its first match; without one, every
            // component that has the operation is called.
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* c = comps[i].get();
                if (c->IsDestroying()) continue;
                if (item.component && !item.component->isInstance(c)) continue;
                const TypeInfo* t = item.component ? item.component : Reflection::Of(c);
                const OperationInfo* op = t ? Reflection::FindOperationDeep(*t, item.operation) : nullptr;
                if (!op) continue;
                called = true;
                // A throwing operation is logged here, so later components and cues still run. It
                // already counts as called, so the warning below stays out.
                try {
                    op->call(t->fromComponent(c), item.arg);
                } catch (const std::exception& e) {
                    Log::Error(Runtime::Describe(c) + "." + item.operation + " (timeline signal): " + e.what());
                }
                if (item.component) break;
            }
            if (!called)
                Log::Warning(Runtime::Describe(this) + ": " + o->Path() + " has nothing that takes '" + item.operation +
                             "'");
            break;
        }
        case TimelineTrackType::Activation: break;
    }
}

// State and generation change before any object is switched. A Stop from a callback then does
// nothing, and a FireUpTo further up the stack sees that its run is over.
void TimelinePlayer::Finish(bool raise) {
    state_ = PlayState::Stopped;
    _playing = false;
    ++generation_;
    if (playing_) {
        const Timeline& tl = *playing_;
        for (size_t i = 0; i < tl.tracks.size() && i < targets_.size(); ++i) {
            if (tl.tracks[i].type != TimelineTrackType::Activation) continue;
            SceneObject* o = targets_[i].object.get();
            if (!o) continue;
            switch (tl.tracks[i].after) {
                case PostPlayback::Leave: break;
                case PostPlayback::Active: o->SetActive(true); break;
                case PostPlayback::Inactive: o->SetActive(false); break;
                case PostPlayback::Revert: o->SetActive(targets_[i].wasActive); break;
            }
        }
    }
    // Raised last, so listeners see the final activation states and may start a new run.
    if (raise) stopped.Invoke();
}

void TimelinePlayer::Stop() {
    if (state_ != PlayState::Playing) return;
    Finish(true);
}

// One call may cover several loops. With a duration of 2, a clock at 1.5 and dt 3, time_ becomes
// 4.5: the first pass fires up to 2, the second plays a whole loop, and the third fires up to 0.5.
void TimelinePlayer::Advance(float dt) {
    if (state_ != PlayState::Playing || !playing_ || !isActiveAndEnabled()) return;
    unsigned gen = generation_;
    time_ += std::max(0.f, dt);
    for (int pass = 0; pass < kMaxLoopsPerAdvance; ++pass) {
        double end = playing_->duration;
        if (time_ < end) {
            _time = static_cast<float>(time_);
            FireUpTo(time_, gen);
            return;
        }
        if (!FireUpTo(end, gen)) return;
        // Hold stays in the Playing state with the cursor past the last cue, so later calls just
        // clamp the clock again.
        if (wrap == TimelineWrap::Hold || wrap == TimelineWrap::None) {
            time_ = end;
            _time = static_cast<float>(end);
            if (wrap == TimelineWrap::None) Finish(true);
            return;
        }
        // Keeps the time beyond the end for the next loop. Targets are not looked up again, and
        // the generation stays the same because it is still one run.
        time_ -= end;
        nextCue_ = 0;
        SetActivationStates(0);
        if (generation_ != gen) return;
        if (!FireUpTo(0, gen)) return;
    }
    // Drops the time left after the last allowed pass: a 0.01 s loop and a 1 s frame run 64 passes
    // and give up about 0.36 s.
    time_ = 0;
}

}  // namespace engine
