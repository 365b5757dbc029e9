#pragma once
// AnimationController: plays an AnimationGraph on its object. Parameters and triggers choose the states
// through the graph's transitions; Play jumps to a state by name. The AnimationSystem advances every enabled
// controller once per frame after Update, by scaled frame time; a disabled controller is frozen (no time,
// no events, no pose) but still takes parameters and Play. Clip events call operations by name on the
// object's components as the clip passes them, once per pass, in time order, also across long frames.
// Every call below only changes the controller's own data, so all are safe inside physics callbacks and
// inside animation events; the next advance reads them.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationGraph.h"
#include "engine/animation/NameHash.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Reflection.h"

namespace engine {

class AnimationSystem;
class SpriteRenderer;

/// What a layer is playing. An empty info (no graph, no such layer) has nameHash 0 and length 0.
struct AnimationStateInfo {
    int nameHash = 0;
    float normalizedTime = 0;  ///< 1 after one play of the clip; keeps growing on loops and after the end
    float length = 0;          ///< seconds of one pass at speed 1
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const { return nameHash != 0 && nameHash == NameHash(name); }
    bool IsName(int hash) const { return nameHash != 0 && nameHash == hash; }
};

class AnimationController : public Component {
public:
    std::shared_ptr<AnimationGraph> graph;
    float speed = 1;  ///< multiplies every state's speed; 0 holds the pose

    /// The id SetFloat & co. accept instead of a name; hash once at wake.
    static constexpr int StringToHash(std::string_view name) { return NameHash(name); }

    /// Parameters by name or id. An unknown name or a wrong type logs one warning and changes nothing.
    void SetFloat(std::string_view name, float v) { SetParam(NameHash(name), name, AnimParamType::Float, v, 0, false); }
    void SetInteger(std::string_view name, int v) { SetParam(NameHash(name), name, AnimParamType::Int, 0, v, false); }
    void SetBool(std::string_view name, bool v) { SetParam(NameHash(name), name, AnimParamType::Bool, 0, 0, v); }
    /// A trigger stays set until a transition that tests it fires (consuming it) or ResetTrigger.
    void SetTrigger(std::string_view name) { SetParam(NameHash(name), name, AnimParamType::Trigger, 0, 0, true); }
    void ResetTrigger(std::string_view name) { SetParam(NameHash(name), name, AnimParamType::Trigger, 0, 0, false); }
    void SetFloat(int id, float v) { SetParam(id, {}, AnimParamType::Float, v, 0, false); }
    void SetInteger(int id, int v) { SetParam(id, {}, AnimParamType::Int, 0, v, false); }
    void SetBool(int id, bool v) { SetParam(id, {}, AnimParamType::Bool, 0, 0, v); }
    void SetTrigger(int id) { SetParam(id, {}, AnimParamType::Trigger, 0, 0, true); }
    void ResetTrigger(int id) { SetParam(id, {}, AnimParamType::Trigger, 0, 0, false); }
    /// Current values; 0 / false for an unknown parameter. GetBool reads bools and triggers.
    float GetFloat(std::string_view name) { return GetFloat(NameHash(name)); }
    int GetInteger(std::string_view name) { return GetInteger(NameHash(name)); }
    bool GetBool(std::string_view name) { return GetBool(NameHash(name)); }
    float GetFloat(int id);
    int GetInteger(int id);
    bool GetBool(int id);
    bool HasParameter(int id);

    static constexpr float kFromStart = -std::numeric_limits<float>::infinity();
    /// Jumps to a state now, cancelling any cross-fade: on `layer`, or on the first layer that has it (-1).
    /// Starts it at `normalizedTime`, from 0 when not given, so playing the running state restarts it.
    /// An unknown state logs one warning and changes nothing. Safe inside physics callbacks and events.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kFromStart) {
        Play(NameHash(state), layer, normalizedTime, state);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = kFromStart) {
        Play(stateHash, layer, normalizedTime, {});
    }
    bool HasState(int layer, int stateHash);

    /// The state a layer is in (during a cross-fade: the one being left).
    AnimationStateInfo GetCurrentStateInfo(int layer);
    bool IsInTransition(int layer);
    int layerCount();

    /// Advances by `dt` seconds: transitions, events, then the pose. The AnimationSystem calls it; tests may.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = -1;
        double time = 0;  // normalized
        int next = -1;    // cross-fade target
        double nextTime = 0;
        float fadeElapsed = 0, fadeDuration = 0;
        unsigned generation = 0;  // bumped on every state change, so an event can tell it was interrupted
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        Ref<SceneObject> object;
        Ref<Component> component;
        SpriteRenderer* renderer = nullptr;
        float* field = nullptr;
        bool missing = false;
    };

    bool EnsureBound();
    void Bind();
    void Play(int hash, int layer, float normalizedTime, std::string_view nameForLog);
    void SetParam(int id, std::string_view name, AnimParamType type, float f, int i, bool b);
    const ParamValue* Find(int id);
    void PlayByName(const std::string& state) { Play(state); }
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }
    bool FirstWarning(int key);
    void Warn(const std::string& message) const;
    bool ConditionsHold(const AnimTransition& t) const;
    bool ExitReady(const AnimTransition& t, const LayerState& ls, const AnimState& s) const;
    double ExitCrossing(const AnimTransition& t, const AnimState& s, double a, double b) const;
    void TakeTransition(size_t layer, const AnimTransition& t);
    void EnterState(size_t layer, int state, double time);
    void AdvanceLayer(size_t layer, float dt);
    void AdvanceFade(size_t layer, float dt);
    void FireEvent(const AnimationEvent& e);
    bool FireEvents(size_t layer, int state, double from, double to, unsigned generation, bool closed = false);
    bool StillRunning(size_t layer, unsigned generation) const;
    void ApplyPose();
    void ApplyLayer(const LayerState& ls, const AnimLayer& layer);
    void ApplyState(const AnimState& s, double normalizedTime);
    void Write(int slot, const AnimationTrack& track, const TrackSample& s);
    const AnimState& StateOf(size_t layer, int state) const;

    friend class AnimationSystem;
    AnimationSystem* system_ = nullptr;
    int systemIndex_ = -1;

    const AnimationGraph* bound_ = nullptr;
    std::shared_ptr<AnimationGraph> boundRef_;  // keeps the bound graph alive while a new one is swapped in
    std::vector<LayerState> layers_;
    std::vector<ParamValue> params_;
    std::vector<Binding> bindings_;
    std::vector<TrackSample> blend_;
    std::vector<unsigned> blendMark_;
    unsigned blendStamp_ = 0;
    std::vector<int> warned_;
    bool advancing_ = false;
    unsigned binds_ = 0, advanceBinds_ = 0;

    std::string _state;         // layer 0's state, for state dumps
    float _normalizedTime = 0;  // layer 0's normalized time, for state dumps
    REFLECT_TYPE(AnimationController)
};

}  // namespace engine
