/*
 * Plays sprite frames chosen by driver values. Setters store values in drivers_; Advance then
 * picks an animation from the rules, steps its frames by time or by a progress driver, and hands
 * each new frame to ApplyFrame and then Tick. Code that needs the data calls EnsureBound first,
 * which rebuilds the per-object state when data points to another set. Tick handlers may change
 * this component, so generation_ counts starts and rebinds, letting the stepping loop notice and
 * stop.
 */
#include "engine/animation/FrameAnimation.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

REGISTER_COMPONENT(FrameAnimation)

void FrameAnimation::Reflect(TypeBuilder<FrameAnimation>& t) {
    t.Field("data", &FrameAnimation::data);
    t.Field("flipX", &FrameAnimation::flipX);
    t.Field("speed", &FrameAnimation::speed);
    t.Private("_animation", &FrameAnimation::_animation);
    t.Private("_frame", &FrameAnimation::_frame);
}

namespace {
// Frames one advance steps at most (a huge step through very short frames).
constexpr int kMaxFramesPerAdvance = 256;

std::string Label(int id, std::string_view name) {
    return name.empty() ? "#" + std::to_string(id) : "'" + std::string(name) + "'";
}
}  // namespace

void FrameAnimation::OnEnable() {
    EnsureBound();
    if (Runtime* rt = sceneObject().runtime())
        if (auto* sys = rt->GetSystem<AnimationSystem>()) {
            system_ = sys;
            sys->Add(this);
        }
}

void FrameAnimation::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// Keys are driver ids and animation hashes in one list, which rebinding leaves alone. A missing
// driver and a later type mismatch on the same id therefore give one warning between them.
bool FrameAnimation::FirstWarning(int key) {
    for (int k : warned_)
        if (k == key) return false;
    warned_.push_back(key);
    return true;
}

bool FrameAnimation::EnsureBound() {
    // Comparing raw pointers is enough because boundRef_ keeps the bound set alive, so a new set
    // can't reuse its address.
    if (data.get() == bound_) return bound_ != nullptr;
    bound_ = data.get();
    boundRef_ = data;
    drivers_.clear();
    state_.clear();
    // -1 differs from any index PickAnimation returns, so the next Advance starts an animation
    // afresh.
    current_ = -1;
    frameTime_ = 0;
    _animation.clear();
    _frame = 0;
    ++generation_;
    if (!bound_) return false;
    for (const FrameDriver& d : bound_->drivers) drivers_.push_back(d.initial);
    state_.resize(bound_->stateDrivers.size());
    return true;
}

SpriteRenderer* FrameAnimation::spriteRenderer() {
    if (!renderer_ && !rendererSearched_) {
        // Marks the search done even when it finds nothing, so the lookup and the warning happen
        // once.
        rendererSearched_ = true;
        renderer_ = sceneObject().GetComponent<SpriteRenderer>();
        if (!renderer_)
            Log::Warning(Runtime::Describe(this) + ": no SpriteRenderer on the object; frames are not drawn");
    }
    return renderer_.get();
}

void FrameAnimation::SetFlipX(bool flip) {
    flipX = flip;
    if (SpriteRenderer* r = spriteRenderer()) r->flipX = flip;
}

// ---------------------------------------------------------------- drivers

void FrameAnimation::SetDriver(int id, std::string_view name, DriverType type, float f, int i, bool b) {
    if (!EnsureBound()) {
        if (FirstWarning(id))
            Log::Warning(Runtime::Describe(this) + ": has no data; driver " + Label(id, name) + " ignored");
        return;
    }
    int index = bound_->FindDriver(id);
    if (index < 0) {
        if (FirstWarning(id)) Log::Warning(Runtime::Describe(this) + ": driver " + Label(id, name) + " does not exist");
        return;
    }
    DriverValue& v = drivers_[static_cast<size_t>(index)];
    if (v.type != type) {
        if (FirstWarning(id))
            Log::Warning(Runtime::Describe(this) + ": driver '" + bound_->drivers[static_cast<size_t>(index)].name +
                         "' has another type");
        return;
    }
    v.f = f;
    v.i = i;
    v.b = b;
}

const DriverValue* FrameAnimation::Driver(int id) {
    if (!EnsureBound()) return nullptr;
    int index = bound_->FindDriver(id);
    return index < 0 ? nullptr : &drivers_[static_cast<size_t>(index)];
}

int FrameAnimation::GetInt(int id) {
    const DriverValue* v = Driver(id);
    // Rounds to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return v ? static_cast<int>(std::lround(v->AsFloat())) : 0;
}
bool FrameAnimation::GetBool(int id) {
    const DriverValue* v = Driver(id);
    return v ? v->AsFloat() != 0 : false;
}
float FrameAnimation::GetFloat(int id) {
    const DriverValue* v = Driver(id);
    return v ? v->AsFloat() : 0.f;
}

const DriverValue* FrameAnimation::StateDriver(int id) {
    if (!EnsureBound()) return nullptr;
    int slot = bound_->FindStateDriver(id);
    // A slot that this run's frames have not written yet counts as absent, even if another
    // animation wrote it before.
    if (slot < 0 || !state_[static_cast<size_t>(slot)].present) return nullptr;
    return &state_[static_cast<size_t>(slot)].value;
}

int FrameAnimation::GetStateInt(int id, int fallback) {
    const DriverValue* v = StateDriver(id);
    return v ? static_cast<int>(std::lround(v->AsFloat())) : fallback;
}
bool FrameAnimation::GetStateBool(int id, bool fallback) {
    const DriverValue* v = StateDriver(id);
    return v ? v->AsFloat() != 0 : fallback;
}
float FrameAnimation::GetStateFloat(int id, float fallback) {
    const DriverValue* v = StateDriver(id);
    return v ? v->AsFloat() : fallback;
}

// ---------------------------------------------------------------- playing

int FrameAnimation::PickAnimation() const {
    // Rules are tried in list order. All conditions of a rule must hold, and a rule with none
    // holds at once, hiding the rules after it.
    for (const FrameRule& r : bound_->rules) {
        bool ok = true;
        for (const RuleCondition& c : r.conditions) {
            float v = drivers_[static_cast<size_t>(c.driver)].AsFloat();
            switch (c.op) {
                case RuleOp::Equals: ok = v == c.value; break;
                case RuleOp::NotEqual: ok = v != c.value; break;
                case RuleOp::Greater: ok = v > c.value; break;
                case RuleOp::Less: ok = v < c.value; break;
            }
            if (!ok) break;
        }
        if (ok) return r.animation;
    }
    // No rule holds (or there are none): keep what plays, else the first animation.
    return current_ >= 0 ? current_ : 0;
}

int FrameAnimation::FrameAtProgress(const FrameSequence& seq) const {
    float p = drivers_[static_cast<size_t>(seq.progressDriver)].f;
    p = p < 0 ? 0 : (p > 1 ? 1 : p);
    // Maps progress to a time and finds the frame covering it. With durations 1, 2, 1 and progress
    // 0.5, at is 2 and the sums run 1, 3, so frame 1 is chosen. At progress 1 no sum exceeds at,
    // so the last frame is returned.
    float at = p * seq.totalDuration, sum = 0;
    for (size_t i = 0; i < seq.frames.size(); ++i) {
        sum += seq.frames[i].duration;
        if (at < sum) return static_cast<int>(i);
    }
    return static_cast<int>(seq.frames.size()) - 1;
}

void FrameAnimation::ApplyFrame() {
    const FrameSequence& seq = bound_->animations[static_cast<size_t>(current_)];
    const AnimationFrame& f = seq.frames[static_cast<size_t>(_frame)];
    // Writes add up over the run: values from earlier frames stay present until Start clears them,
    // also when a loop wraps.
    for (const FrameDriverWrite& w : f.writes) {
        StateValue& s = state_[static_cast<size_t>(w.slot)];
        s.value = w.value;
        s.present = true;
    }
    // A frame without a sprite leaves the previous one showing.
    if (f.sprite)
        if (SpriteRenderer* r = spriteRenderer(); r && r->sprite != f.sprite) r->sprite = f.sprite;
}

bool FrameAnimation::Tick() {
    unsigned gen = generation_;
    onTick.Invoke();
    // False tells the caller to stop: the handler started another animation, disabled the
    // component or swapped the data, so the caller's sequence and frame index may no longer apply.
    return gen == generation_ && isActiveAndEnabled() && bound_ == data.get();
}

void FrameAnimation::Start(int animation) {
    ++generation_;
    current_ = animation;
    frameTime_ = 0;
    // Must come before ApplyFrame, which marks the starting frame's writes present.
    for (StateValue& s : state_) s.present = false;
    const FrameSequence& seq = bound_->animations[static_cast<size_t>(animation)];
    _animation = seq.name;
    _frame = seq.progressDriver >= 0 ? FrameAtProgress(seq) : 0;
    ApplyFrame();
}

void FrameAnimation::Play(std::string_view animation) {
    if (!EnsureBound()) return;
    int a = bound_->FindAnimation(NameHash(animation));
    if (a < 0) {
        if (FirstWarning(NameHash(animation)))
            Log::Warning(Runtime::Describe(this) + ": animation '" + std::string(animation) + "' not found");
        return;
    }
    Start(a);
    Tick();
}

void FrameAnimation::Advance(float dt) {
    if (!EnsureBound() || !isActiveAndEnabled()) return;
    std::shared_ptr<FrameAnimationData> keep = boundRef_;  // a tick handler may swap the data
    if (SpriteRenderer* r = spriteRenderer()) r->flipX = flipX;
    int pick = PickAnimation();
    if (pick != current_) {
        // The new animation shows its starting frame for now; this dt is not counted towards it.
        Start(pick);
        Tick();
        return;
    }
    const FrameSequence& seq = bound_->animations[static_cast<size_t>(current_)];
    // Progress-driven sequences ignore dt and speed, may move backwards or skip frames, and tick
    // once per change.
    if (seq.progressDriver >= 0) {
        int f = FrameAtProgress(seq);
        if (f != _frame) {
            _frame = f;
            ApplyFrame();
            Tick();
        }
        return;
    }
    // A negative product counts as 0, so time can stand still but not run backwards.
    frameTime_ += std::max(0.f, dt * speed);
    // Each pass pays for one frame and carries the remainder. In a loop of 1-second frames with
    // frameTime_ at 2.5, two frames are stepped, two ticks raised and 0.5 is left.
    for (int n = 0; n < kMaxFramesPerAdvance; ++n) {
        float d = seq.frames[static_cast<size_t>(_frame)].duration;
        if (frameTime_ < d) return;
        if (_frame + 1 < static_cast<int>(seq.frames.size())) {
            ++_frame;
        } else if (seq.loop) {
            _frame = 0;
        } else {
            frameTime_ = d;  // holds the last frame
            return;
        }
        // d is still the duration of the frame just left, since it was read before _frame moved.
        frameTime_ -= d;
        ApplyFrame();
        if (!Tick()) return;
    }
    frameTime_ = 0;  // too far behind: drop the rest rather than spin
}

}  // namespace engine
