/*
 * Plays an animation graph on its object. Each layer has a current state and, during a fade, a
 * next one; their times count passes of the clip, so 1.0 is one full pass. Advance moves the
 * layers in turn, taking transitions and firing events, and then samples the clips and writes the
 * results to targets looked up in Bind. EnsureBound rebuilds all graph-derived data when the graph
 * pointer changes, so parameter and state calls go through it first. Event handlers may change
 * state, graph or activity, so the advance checks generation and bind counts after each event and
 * stops if they moved.
 */
#include "engine/animation/AnimationController.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

REGISTER_COMPONENT(AnimationController)

void AnimationController::Reflect(TypeBuilder<AnimationController>& t) {
    t.Field("graph", &AnimationController::graph);
    t.Field("speed", &AnimationController::speed);
    // These two mirror layer 0: EnterState and the advance rewrite them from the layer's own state
    // and time.
    t.Private("_state", &AnimationController::_state);
    t.Private("_normalizedTime", &AnimationController::_normalizedTime);
    t.Operation("Play", &AnimationController::PlayByName);
    t.Operation("SetTrigger", &AnimationController::SetTriggerByName);
    t.Operation("ResetTrigger", &AnimationController::ResetTriggerByName);
}

namespace {
// Transitions taken in one advance at most; a pair of always-true transitions cannot spin forever.
constexpr int kMaxTransitionsPerAdvance = 8;
// Loop passes whose events one advance fires at most (a tiny clip and a huge step).
constexpr long kMaxPassesPerAdvance = 1000;
// Slack for comparing pass times, which are sums of many small steps and may land a hair short of
// a threshold.
constexpr double kEpsilon = 1e-9;

// Converts passes to seconds of clip time. At 2.25 passes of a 2 second clip, a loop gives 0.5 and
// a one-shot state stays at the end, 2.
double ClipTime(const AnimState& s, double normalized, float length) {
    double n = s.loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0);
    return n * length;
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void AnimationController::OnEnable() {
    EnsureBound();
    if (Runtime* rt = sceneObject().runtime())
        if (auto* sys = rt->GetSystem<AnimationSystem>()) {
            // Remembered so that OnDisable removes the controller from the same system it was
            // added to, without asking the runtime again.
            system_ = sys;
            sys->Add(this);
        }
}

void AnimationController::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// True the first time a key is seen, so a bad call repeated each frame logs once. Bind does not
// clear the list, so a key stays silent after a graph change.
bool AnimationController::FirstWarning(int key) {
    for (int k : warned_)
        if (k == key) return false;
    warned_.push_back(key);
    return true;
}

void AnimationController::Warn(const std::string& message) const {
    Log::Warning(Runtime::Describe(this) + ": " + message);
}

namespace {
std::string Label(int id, std::string_view name) {
    return name.empty() ? "#" + std::to_string(id) : "'" + std::string(name) + "'";
}
}  // namespace

bool AnimationController::EnsureBound() {
    // Compares pointers: assigning another graph object triggers a rebuild, while editing the
    // bound one in place does not.
    if (graph.get() != bound_) Bind();
    return bound_ != nullptr;
}

// Discards all playback progress: parameters return to their defaults and every layer to its
// default state.
void AnimationController::Bind() {
    // Lets a running advance notice a rebind even when the graph was swapped away and back, which
    // leaves bound_ with the same pointer.
    ++binds_;
    bound_ = graph.get();
    // Keeps the bound graph alive after the `graph` field is reassigned, so bound_ does not dangle
    // and a new graph cannot appear at the same address and pass for the old one.
    boundRef_ = graph;
    layers_.clear();
    params_.clear();
    bindings_.clear();
    _state.clear();
    _normalizedTime = 0;
    if (!bound_) return;
    const AnimationGraph& g = *bound_;
    params_.resize(g.parameters.size());
    for (size_t i = 0; i < g.parameters.size(); ++i) {
        params_[i].f = g.parameters[i].defaultFloat;
        params_[i].i = g.parameters[i].defaultInt;
        params_[i].b = g.parameters[i].defaultBool;
    }
    // Sized before the loop because EnterState asserts that the layer exists.
    layers_.resize(g.layers.size());
    for (size_t i = 0; i < g.layers.size(); ++i) EnterState(i, g.layers[i].defaultState, 0);

    bindings_.resize(g.bindings.size());
    blend_.assign(g.bindings.size(), TrackSample{});
    blendMark_.assign(g.bindings.size(), 0);
    // Resolves each slot once, so writing a pose needs no search by path or type. One track can
    // stand for the slot, since the tracks that share it have the same path and property.
    for (size_t slot = 0; slot < g.bindings.size(); ++slot) {
        const AnimationTrack& track = *g.bindingTracks[slot];
        Binding& b = bindings_[slot];
        SceneObject* target = track.path.empty() ? &sceneObject() : sceneObject().FindChild(track.path);
        if (!target) {
            // Write skips a missing binding, so an incomplete object gets one warning per bind and
            // its other tracks still play.
            b.missing = true;
            Warn("no child '" + track.path + "' for the track " + g.bindings[slot]);
            continue;
        }
        b.object = target;
        if (track.property == TrackProperty::Sprite || track.property == TrackProperty::Color) {
            b.renderer = target->GetComponent<SpriteRenderer>();
            b.component = b.renderer;
            if (!b.renderer) {
                b.missing = true;
                Warn(target->Path() + " has no SpriteRenderer for the track " + g.bindings[slot]);
            }
        } else if (track.property == TrackProperty::Field) {
            for (auto& c : target->components())
                if (!c->IsDestroying() && track.componentType->isInstance(c.get())) {
                    b.component = c.get();
                    // Caches the field's address inside this component. It is valid only as long
                    // as the component is, so Write tests b.component before using it.
                    b.field = static_cast<float*>(track.field->address(track.componentType->fromComponent(c.get())));
                    break;
                }
            if (!b.field) {
                b.missing = true;
                Warn(target->Path() + " has no " + track.componentType->name + " for the track " + g.bindings[slot]);
            }
        }
    }
}

// ---------------------------------------------------------------- parameters

const AnimationController::ParamValue* AnimationController::Find(int id) {
    if (!EnsureBound()) return nullptr;
    int i = bound_->FindParameter(id);
    return i < 0 ? nullptr : &params_[static_cast<size_t>(i)];
}

// Changes nothing unless the parameter exists with exactly the given type. Callers pass all three
// representations, and the declared type decides which one matters.
void AnimationController::SetParam(int id, std::string_view name, AnimParamType type, float f, int i, bool b) {
    if (!EnsureBound()) {
        if (FirstWarning(id)) Warn("has no graph; parameter " + Label(id, name) + " ignored");
        return;
    }
    int index = bound_->FindParameter(id);
    if (index < 0) {
        if (FirstWarning(id)) Warn("parameter " + Label(id, name) + " does not exist");
        return;
    }
    const AnimParameter& p = bound_->parameters[static_cast<size_t>(index)];
    if (p.type != type) {
        if (FirstWarning(id)) Warn("parameter '" + p.name + "' has another type");
        return;
    }
    ParamValue& v = params_[static_cast<size_t>(index)];
    v.f = f;
    v.i = i;
    v.b = b;
}

// Does not check the declared type; an unknown parameter or a missing graph reads as 0.
float AnimationController::GetFloat(int id) {
    const ParamValue* v = Find(id);
    return v ? v->f : 0.f;
}
int AnimationController::GetInteger(int id) {
    const ParamValue* v = Find(id);
    return v ? v->i : 0;
}
bool AnimationController::GetBool(int id) {
    const ParamValue* v = Find(id);
    return v ? v->b : false;
}
bool AnimationController::HasParameter(int id) { return Find(id) != nullptr; }

// ---------------------------------------------------------------- states

const AnimState& AnimationController::StateOf(size_t layer, int state) const {
    // Needs a bound graph: bound_ is dereferenced without a test, so callers run EnsureBound
    // first.
    GATECRASH_ASSERT(
        layer < bound_->layers.size() && state >= 0 && static_cast<size_t>(state) < bound_->layers[layer].states.size(),
        "layer or state index outside the bound graph");
    return bound_->layers[layer].states[static_cast<size_t>(state)];
}

int AnimationController::layerCount() { return EnsureBound() ? static_cast<int>(layers_.size()) : 0; }

bool AnimationController::HasState(int layer, int stateHash) {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return bound_->layers[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

// Switches at once and drops any fade in progress. `time` is in passes and may exceed 1.
void AnimationController::EnterState(size_t layer, int state, double time) {
    GATECRASH_ASSERT(layer < layers_.size(), "layer index outside the controller's layers");
    LayerState& ls = layers_[layer];
    ls.state = state;
    ls.time = time;
    ls.next = -1;
    ls.fadeElapsed = ls.fadeDuration = 0;
    // Raised even when the same state is re-entered, so an advance in the middle of its events
    // sees that the layer was restarted and stops using its old times.
    ++ls.generation;
    if (layer == 0) {
        _state = StateOf(0, state).name;
        _normalizedTime = static_cast<float>(time);
    }
}

// A negative layer searches the layers in order and takes the first that has the state. An unknown
// state leaves playback as it was.
void AnimationController::Play(int hash, int layer, float normalizedTime, std::string_view nameForLog) {
    if (!EnsureBound()) {
        if (FirstWarning(hash)) Warn("has no graph; cannot play " + Label(hash, nameForLog));
        return;
    }
    int found = -1, foundLayer = -1;
    if (layer >= 0) {
        if (layer >= static_cast<int>(layers_.size())) {
            if (FirstWarning(hash ^ layer))
                Warn("has no layer " + std::to_string(layer) + " to play " + Label(hash, nameForLog) + " on");
            return;
        }
        found = bound_->layers[static_cast<size_t>(layer)].FindState(hash);
        foundLayer = layer;
    } else {
        for (size_t i = 0; i < layers_.size() && found < 0; ++i) {
            found = bound_->layers[i].FindState(hash);
            foundLayer = static_cast<int>(i);
        }
    }
    if (found < 0) {
        if (FirstWarning(hash))
            Warn("state " + Label(hash, nameForLog) + " not found" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
        return;
    }
    // NaN, infinite and negative starts become 0; NaN in particular would otherwise spread into
    // every later time.
    double t = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
    EnterState(static_cast<size_t>(foundLayer), found, t);
}

AnimationStateInfo AnimationController::GetCurrentStateInfo(int layer) {
    AnimationStateInfo info;
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) {
        if (FirstWarning(0x5eed ^ layer)) Warn("has no layer " + std::to_string(layer));
        return info;
    }
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (ls.state < 0) return info;
    const AnimState& s = StateOf(static_cast<size_t>(layer), ls.state);
    info.nameHash = s.hash;
    // The unwrapped time: a loop in its third pass reports, say, 2.25.
    info.normalizedTime = static_cast<float>(ls.time);
    info.length = bound_->StateLength(s);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

bool AnimationController::IsInTransition(int layer) {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return layers_[static_cast<size_t>(layer)].next >= 0;
}

// ---------------------------------------------------------------- transitions

bool AnimationController::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        AnimParamType type = bound_->parameters[static_cast<size_t>(c.parameter)].type;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater:
                ok = type == AnimParamType::Float ? v.f > c.threshold : v.i > c.threshold;
                break;
            case ConditionMode::Less: ok = type == AnimParamType::Float ? v.f < c.threshold : v.i < c.threshold; break;
            // Thresholds are stored as floats, so they are rounded to the nearest integer: 2.9999
            // compares as 3, where truncation would give 2.
            case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Exit time already behind us: a one-shot state (or an exit time past the first pass) waits at the threshold
// for the conditions; a loop's fractional exit time only opens as a pass crosses it.
bool AnimationController::ExitReady(const AnimTransition& t, const LayerState& ls, const AnimState& s) const {
    if (!t.hasExitTime) return true;
    if (s.loop && t.exitTime < 1) return false;
    // A one-shot state at 0.95 with exit time 0.9 is ready as soon as its conditions come true,
    // even though the threshold was passed in an earlier step.
    return ls.time + kEpsilon >= t.exitTime;
}

// First exit threshold in (a, b], or -1.
double AnimationController::ExitCrossing(const AnimTransition& t, const AnimState& s, double a, double b) const {
    if (!t.hasExitTime) return -1;
    double e = t.exitTime;
    if (s.loop && e < 1) {
        // The next occurrence strictly after a. With e = 0.75, a = 2.3 gives 2.75, while a = 2.75
        // gives 3.75, so a threshold the state already stands on is not crossed twice.
        double th = std::floor(a - e) + 1 + e;
        return th <= b + kEpsilon ? th : -1;
    }
    return (a < e && e <= b + kEpsilon) ? e : -1;
}

void AnimationController::TakeTransition(size_t layer, const AnimTransition& t) {
    // Clears the triggers this transition tested, so one SetTrigger is used up by one transition.
    // Bools keep their value, and so do triggers it did not test.
    for (const AnimCondition& c : t.conditions)
        if (bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
    // Without a duration the new state replaces the old immediately; otherwise the current state
    // stays and both play until AdvanceFade completes the switch.
    if (t.duration <= 0) {
        EnterState(layer, t.to, t.offset);
        return;
    }
    LayerState& ls = layers_[layer];
    ls.next = t.to;
    ls.nextTime = t.offset;
    ls.fadeElapsed = 0;
    ls.fadeDuration = t.duration;
    ++ls.generation;
}

// ---------------------------------------------------------------- advancing

bool AnimationController::StillRunning(size_t layer, unsigned generation) const {
    return isActiveAndEnabled() && bound_ == graph.get() && binds_ == advanceBinds_ && layer < layers_.size() &&
           layers_[layer].generation == generation;
}

void AnimationController::FireEvent(const AnimationEvent& e) {
    SceneObject& obj = sceneObject();
    bool received = false;
    const auto& comps = obj.components();
    // Indexes and rereads the size on each turn, since a handler may add components and invalidate
    // iterators.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        const TypeInfo* t = Reflection::Of(c);
        const OperationInfo* op = t ? Reflection::FindOperationDeep(*t, e.function) : nullptr;
        if (!op) continue;
        received = true;
        // An exception is logged here, so one failing handler stops neither the other receivers
        // nor the advance.
        try {
            op->call(t->fromComponent(c), e.arg);
        } catch (const std::exception& ex) {
            Log::Error(Runtime::Describe(c) + "." + e.function + " (animation event): " + ex.what());
        } catch (...) {
            Log::Error(Runtime::Describe(c) + "." + e.function + " (animation event): unknown exception");
        }
    }
    if (!received && FirstWarning(NameHash(e.function))) Warn("animation event '" + e.function + "' has no receiver");
}

// Fires events in [from, to), so one lying on the border of two steps fires once, in the later
// step; `closed` adds the end itself. Returns false when a handler changed the layer, and the
// caller must then stop.
bool AnimationController::FireEvents(size_t layer, int state, double from, double to, unsigned generation,
                                     bool closed) {
    const AnimState& s = StateOf(layer, state);
    if (s.clip < 0 || to < from || (to == from && !closed)) return true;
    const AnimationClip& clip = bound_->clips[static_cast<size_t>(s.clip)];
    if (clip.events.empty()) return true;
    // A one-shot state has the single pass 0. Its time runs on past 1, so an event at the clip's
    // very end fires in the step that goes beyond 1.
    long first = s.loop ? static_cast<long>(std::floor(from)) : 0;
    long last = s.loop ? static_cast<long>(std::floor(to)) : 0;
    // Drops the oldest passes of an oversized step and keeps the latest.
    if (last - first > kMaxPassesPerAdvance) first = last - kMaxPassesPerAdvance;
    for (long k = first; k <= last; ++k) {
        for (const AnimationEvent& e : clip.events) {
            double u = static_cast<double>(e.time) / clip.length;
            // From 1.9 to 2.2 in a 2 second loop, an event at 0.2 s has u = 0.1. Pass 1 puts it at
            // 1.1, outside; pass 2 puts it at 2.1, so it fires.
            double at = static_cast<double>(k) + u;
            // A state left at an exit time still plays the events at that very time, except the first ones
            // of a pass that never starts.
            bool inside = at >= from && at < to;
            bool atClosedEnd = closed && u > 0 && std::fabs(at - to) <= kEpsilon;
            if (!inside && !atClosedEnd) continue;
            FireEvent(e);
            if (!StillRunning(layer, generation)) return false;
        }
    }
    return true;
}

void AnimationController::AdvanceFade(size_t layer, float dt) {
    LayerState& ls = layers_[layer];
    unsigned gen = ls.generation;
    const AnimState& from = StateOf(layer, ls.state);
    const AnimState& to = StateOf(layer, ls.next);
    double a = ls.time, na = ls.nextTime;
    // Seconds become passes: 0.1 s at speed 1 in a 0.5 s state adds 0.2.
    ls.time += dt * speed * from.speed / bound_->StateLength(from);
    ls.nextTime += dt * speed * to.speed / bound_->StateLength(to);
    // The fade runs on plain dt, so the controller's and states' speeds do not stretch or shorten
    // it.
    ls.fadeElapsed += dt;
    if (layer == 0) _normalizedTime = static_cast<float>(ls.time);
    double b = ls.time, nb = ls.nextTime;
    // Copied before any event fires, because a handler may rebuild layers_ and leave `ls`
    // dangling.
    int target = ls.next;
    if (!FireEvents(layer, ls.state, a, b, gen)) return;
    if (!FireEvents(layer, target, na, nb, gen)) return;
    LayerState& after = layers_[layer];
    // The incoming state keeps the time it reached during the fade, so its motion continues
    // without a jump.
    if (after.fadeElapsed >= after.fadeDuration) EnterState(layer, after.next, after.nextTime);
}

// Spends dt piece by piece: each turn either takes a transition and goes on with the seconds left,
// or plays them out and returns. A zero or negative dt plays nothing but still takes transitions
// that are ready.
void AnimationController::AdvanceLayer(size_t layer, float dt) {
    double remaining = std::max(0.f, dt);
    const AnimLayer& def = bound_->layers[layer];
    // The extra last turn has transitions switched off, so the remaining time is still played once
    // the limit is reached.
    for (int step = 0; step <= kMaxTransitionsPerAdvance; ++step) {
        LayerState& ls = layers_[layer];
        if (ls.state < 0) return;
        if (ls.next >= 0) {
            // A fade uses up the whole remainder, and no transition is considered until it ends.
            AdvanceFade(layer, static_cast<float>(remaining));
            return;
        }
        unsigned gen = ls.generation;
        const AnimState& s = def.states[static_cast<size_t>(ls.state)];
        auto eligible = [&](int index) -> const AnimTransition* {
            const AnimTransition& t = def.transitions[static_cast<size_t>(index)];
            // An Any State transition into the state already playing is skipped unless it allows
            // that; otherwise a lasting condition would restart the state again and again.
            if (t.from < 0 && !t.toSelf && t.to == ls.state) return nullptr;
            return ConditionsHold(t) ? &t : nullptr;
        };

        // Transitions whose conditions (and exit time) hold now: Any State first, then the state's own.
        const AnimTransition* now = nullptr;
        if (step < kMaxTransitionsPerAdvance) {
            for (int i : def.anyState)
                if (const AnimTransition* t = eligible(i); t && ExitReady(*t, ls, s)) {
                    now = t;
                    break;
                }
            if (!now)
                for (int i : s.transitions)
                    if (const AnimTransition* t = eligible(i); t && ExitReady(*t, ls, s)) {
                        now = t;
                        break;
                    }
        }
        if (now) {
            TakeTransition(layer, *now);
            continue;
        }

        // Passes per second. At zero or below, time stands still and no events fire, though ready
        // transitions were taken above.
        double rate = static_cast<double>(speed) * s.speed / bound_->StateLength(s);
        if (remaining <= 0 || rate <= 0) return;
        double a = ls.time, b = a + remaining * rate;
        // The earliest exit time this step crosses, if its transition's conditions hold.
        const AnimTransition* crossing = nullptr;
        double at = b;
        if (step < kMaxTransitionsPerAdvance) {
            auto consider = [&](int i) {
                const AnimTransition* t = eligible(i);
                if (!t) return;
                double th = ExitCrossing(*t, s, a, b);
                // The earliest threshold wins. Those within the epsilon count as equal and keep
                // the one considered first, which puts Any State ahead of the state's own.
                if (th >= 0 && (!crossing || th < at - kEpsilon)) {
                    crossing = t;
                    at = th;
                }
            };
            for (int i : def.anyState) consider(i);
            for (int i : s.transitions) consider(i);
        }
        ls.time = at;
        if (layer == 0) _normalizedTime = static_cast<float>(at);
        if (!FireEvents(layer, ls.state, a, at, gen, crossing != nullptr)) return;
        if (!crossing) return;
        // Gives back the time not yet used: with 0.5 s left, rate 2 and a crossing from 0.6 to
        // 0.9, 0.15 s is spent and 0.35 s goes to what follows.
        remaining = std::max(0.0, remaining - (at - a) / rate);
        // The state's last pose, so flags and sprites it sets late are not skipped by a long step.
        ApplyState(def.states[static_cast<size_t>(ls.state)], ls.time);
        TakeTransition(layer, *crossing);
    }
}

void AnimationController::Advance(float dt) {
    // `advancing_` turns away a nested call from an event handler, which would move layers the
    // outer call is still working on.
    if (!EnsureBound() || !isActiveAndEnabled() || advancing_) return;
    advancing_ = true;
    advanceBinds_ = binds_;
    std::shared_ptr<AnimationGraph> keep = boundRef_;  // an event may swap the graph under this advance
    const AnimationGraph* g = bound_;
    for (size_t i = 0; i < layers_.size(); ++i) {
        AdvanceLayer(i, dt);
        // After a rebind the loop would be mixing old progress with new layers, so the rest of
        // this step is dropped.
        if (bound_ != g || binds_ != advanceBinds_ || !isActiveAndEnabled()) break;
    }
    advancing_ = false;
    // The pose is written once, after all layers have moved, and not at all if the controller was
    // rebound or disabled on the way.
    if (bound_ == g && binds_ == advanceBinds_ && isActiveAndEnabled()) ApplyPose();
}

// ---------------------------------------------------------------- pose

void AnimationController::Write(int slot, const AnimationTrack& track, const TrackSample& s) {
    GATECRASH_ASSERT(slot >= 0 && static_cast<size_t>(slot) < bindings_.size(), "track slot outside the bound graph");
    Binding& b = bindings_[static_cast<size_t>(slot)];
    if (b.missing) return;
    SceneObject* o = b.object.get();
    // The target may be gone since Bind; the binding then yields null and the track is skipped.
    if (!o) return;
    Transform& tr = o->transform;
    switch (track.property) {
        case TrackProperty::Position:
            if (tr.localPosition.x != s.v[0] || tr.localPosition.y != s.v[1]) {
                tr.localPosition.x = s.v[0];
                tr.localPosition.y = s.v[1];
                tr.Touch();
            }
            break;
        case TrackProperty::Scale:
            if (tr.localScale.x != s.v[0] || tr.localScale.y != s.v[1]) {
                tr.localScale.x = s.v[0];
                tr.localScale.y = s.v[1];
                tr.TouchScale();
            }
            break;
        case TrackProperty::Rotation:
            if (tr.localRotation != s.v[0]) {
                tr.localRotation = s.v[0];
                tr.Touch();
            }
            break;
        case TrackProperty::Active: {
            bool want = s.v[0] > 0.5f;
            if (o->activeSelf() != want) o->SetActive(want);
            break;
        }
        case TrackProperty::Sprite:
            // Two levels of null: a null s.sprite means the track gave no sample and nothing
            // changes, while a key holding a null sprite clears the renderer's.
            if (b.component && s.sprite && b.renderer->sprite != *s.sprite) b.renderer->sprite = *s.sprite;
            break;
        case TrackProperty::Color:
            if (b.component) b.renderer->color = Color{s.v[0], s.v[1], s.v[2], s.v[3]};
            break;
        case TrackProperty::Field:
            if (b.component) *b.field = s.v[0];
            break;
    }
}

void AnimationController::ApplyState(const AnimState& s, double normalizedTime) {
    if (s.clip < 0) return;
    const AnimationClip& clip = bound_->clips[static_cast<size_t>(s.clip)];
    double n = s.loop ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.0);
    // A loop left at exactly 2.0 wraps to 0, which would show the first pose; 1 samples the clip's
    // end instead.
    if (s.loop && n == 0 && normalizedTime > 0) n = 1;  // the end of the pass it leaves, not the next start
    float t = static_cast<float>(n * clip.length);
    for (const AnimationTrack& track : clip.tracks) Write(track.slot, track, track.Sample(t));
}

// Writes one layer's pose. A state without a clip contributes no tracks, so its targets keep their
// values.
void AnimationController::ApplyLayer(const LayerState& ls, const AnimLayer& layer) {
    if (ls.state < 0) return;
    const AnimState& s = layer.states[static_cast<size_t>(ls.state)];
    const AnimationClip* from = s.clip >= 0 ? &bound_->clips[static_cast<size_t>(s.clip)] : nullptr;
    float fromTime = from ? static_cast<float>(ClipTime(s, ls.time, from->length)) : 0.f;
    if (ls.next < 0) {
        if (from)
            for (const AnimationTrack& t : from->tracks) Write(t.slot, t, t.Sample(fromTime));
        return;
    }
    // Cross-fade: numbers blend by the fade's progress, sprites and flags switch halfway.
    const AnimState& n = layer.states[static_cast<size_t>(ls.next)];
    const AnimationClip* to = n.clip >= 0 ? &bound_->clips[static_cast<size_t>(n.clip)] : nullptr;
    // Fade progress from 0 to 1: 0.1 s into a 0.4 s fade gives 0.25.
    float w = ls.fadeDuration > 0 ? std::min(1.f, ls.fadeElapsed / ls.fadeDuration) : 1.f;
    GATECRASH_ASSERT(blend_.size() == bindings_.size() && blendMark_.size() == bindings_.size(),
                     "blend buffers not sized for the bound graph");
    // A slot counts as filled when its mark equals the current stamp, so the marks need no
    // clearing per call. When the counter wraps to 0, the value of an empty mark, they are reset
    // once and counting restarts at 1.
    if (++blendStamp_ == 0) {
        std::fill(blendMark_.begin(), blendMark_.end(), 0u);
        blendStamp_ = 1;
    }
    if (from)
        for (const AnimationTrack& t : from->tracks) {
            // Outgoing samples are held back rather than written, so that a slot both clips use
            // gets a single, blended write.
            blend_[static_cast<size_t>(t.slot)] = t.Sample(fromTime);
            blendMark_[static_cast<size_t>(t.slot)] = blendStamp_;
        }
    if (to) {
        float toTime = static_cast<float>(ClipTime(n, ls.nextTime, to->length));
        for (const AnimationTrack& t : to->tracks) {
            TrackSample v = t.Sample(toTime);
            auto slot = static_cast<size_t>(t.slot);
            if (blendMark_[slot] == blendStamp_) {
                const TrackSample& old = blend_[slot];
                if (t.discrete()) {
                    if (w < 0.5f) v = old;
                } else {
                    // Blending 10 into 20 at w = 0.25 gives 12.5. Components beyond the track's
                    // width are 0 on both sides and stay 0.
                    for (int i = 0; i < 4; ++i) v.v[i] = old.v[i] + (v.v[i] - old.v[i]) * w;
                }
                // Unmarks the slot so the last loop does not overwrite the blend with the outgoing
                // value.
                blendMark_[slot] = 0;
            }
            Write(t.slot, t, v);
        }
    }
    // Slots that only the outgoing clip writes keep its full value until the fade ends; slots only
    // the incoming clip writes took its full value from the start.
    if (from)
        for (const AnimationTrack& t : from->tracks)
            if (blendMark_[static_cast<size_t>(t.slot)] == blendStamp_)
                Write(t.slot, t, blend_[static_cast<size_t>(t.slot)]);
}

void AnimationController::ApplyPose() {
    // Layers write directly to the targets in order, so where two use the same slot the later
    // layer wins.
    for (size_t i = 0; i < layers_.size(); ++i) ApplyLayer(layers_[i], bound_->layers[i]);
}

}  // namespace engine
