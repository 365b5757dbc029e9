#pragma once
// FrameAnimation: plays sprite frames from a FrameAnimationData on its object's SpriteRenderer. Code sets
// named drivers; each frame the first rule that holds picks the animation. Frames carry values of their own
// (the current state's drivers, such as a footstep marker "run": 16) that code reads back. The AnimationSystem
// advances it after Update by scaled frame time; `onTick` is raised on every frame advance (also when a loop
// wraps to its first frame and when another animation starts). All calls are safe in physics callbacks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/FrameAnimationData.h"
#include "engine/animation/NameHash.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {

class AnimationSystem;
class SpriteRenderer;

class FrameAnimation : public Component {
public:
    std::shared_ptr<FrameAnimationData> data;
    bool flipX = false;  ///< mirrors the sprite renderer horizontally
    float speed = 1;     ///< multiplies frame time

    /// Raised on every frame advance, after the new frame's sprite and values are applied.
    Event<> onTick;

    static constexpr int StringToHash(std::string_view name) { return NameHash(name); }

    /// Drivers by name or id. An unknown name or a wrong type logs one warning and changes nothing.
    void SetInt(std::string_view name, int v) { SetDriver(NameHash(name), name, DriverType::Int, 0, v, false); }
    void SetBool(std::string_view name, bool v) { SetDriver(NameHash(name), name, DriverType::Bool, 0, 0, v); }
    void SetFloat(std::string_view name, float v) { SetDriver(NameHash(name), name, DriverType::Float, v, 0, false); }
    void SetInt(int id, int v) { SetDriver(id, {}, DriverType::Int, 0, v, false); }
    void SetBool(int id, bool v) { SetDriver(id, {}, DriverType::Bool, 0, 0, v); }
    void SetFloat(int id, float v) { SetDriver(id, {}, DriverType::Float, v, 0, false); }
    int GetInt(int id);
    bool GetBool(int id);
    float GetFloat(int id);
    int GetInt(std::string_view name) { return GetInt(NameHash(name)); }
    bool GetBool(std::string_view name) { return GetBool(NameHash(name)); }
    float GetFloat(std::string_view name) { return GetFloat(NameHash(name)); }

    /// Mirrors the sprite now and on every advance.
    void SetFlipX(bool flip);

    /// A value the current animation's frames wrote so far in this run of it; `fallback` when none did.
    int GetStateInt(int id, int fallback = 0);
    bool GetStateBool(int id, bool fallback = false);
    float GetStateFloat(int id, float fallback = 0);
    int GetStateInt(std::string_view name, int fallback = 0) { return GetStateInt(NameHash(name), fallback); }
    bool GetStateBool(std::string_view name, bool fallback = false) { return GetStateBool(NameHash(name), fallback); }
    float GetStateFloat(std::string_view name, float fallback = 0) { return GetStateFloat(NameHash(name), fallback); }

    /// Starts an animation from its first frame now; a rule that picks another one wins at the next advance.
    void Play(std::string_view animation);

    /// The renderer it draws with (the SpriteRenderer of its own object), or null.
    SpriteRenderer* spriteRenderer();
    /// Name of the animation playing ("" before the first advance).
    const std::string& currentAnimation() const { return _animation; }
    int frameIndex() const { return _frame; }

    /// Advances by `dt` seconds: picks the animation, steps frames, raises ticks. The AnimationSystem calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct StateValue {
        DriverValue value;
        bool present = false;
    };
    bool EnsureBound();
    void SetDriver(int id, std::string_view name, DriverType type, float f, int i, bool b);
    const DriverValue* Driver(int id);
    const DriverValue* StateDriver(int id);
    int PickAnimation() const;
    int FrameAtProgress(const FrameSequence& seq) const;
    void Start(int animation);
    void ApplyFrame();
    bool Tick();
    bool FirstWarning(int key);

    friend class AnimationSystem;
    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;

    const FrameAnimationData* bound_ = nullptr;
    std::shared_ptr<FrameAnimationData> boundRef_;
    std::vector<DriverValue> drivers_;
    std::vector<StateValue> state_;
    Ref<SpriteRenderer> renderer_;
    bool rendererSearched_ = false;
    int current_ = -1;
    float frameTime_ = 0;
    unsigned generation_ = 0;
    std::vector<int> warned_;

    std::string _animation;
    int _frame = 0;
    REFLECT_TYPE(FrameAnimation)
};

}  // namespace engine
