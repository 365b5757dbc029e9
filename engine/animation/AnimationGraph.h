#pragma once
// AnimationGraph: an animation controller's data (assets/anim/NAME.yaml, asset name "anim/NAME").
//
//   parameters: {Speed: float, Attack: trigger, magnetic: {type: int, default: 2}}
//   clips:
//     Blink: {length: 0.5, tracks: [{path: Eye, property: active, keys: [[0, true], [0.25, false]]}],
//             events: [{time: 0.5, call: OnBlinkDone, arg: 1}]}
//   layers:
//     - name: Base
//       default: Idle                     # else the first state
//       states: [{name: Idle, clip: Blink, speed: 1, loop: true}, {name: Attack}]
//       transitions:
//         - {from: Idle, to: Attack, conditions: [{param: Attack, mode: if}]}
//         - {from: Attack, to: Idle, exitTime: 1}
//         - {from: Any State, to: Idle, conditions: [{param: Speed, mode: less, value: 0.1}], duration: 0.2}
//
// Transition keys: conditions (all must hold), exitTime (normalized), duration (seconds of cross-fade, 0 cuts),
// offset (normalized start of the target), toSelf (Any State only: may re-enter the current state; true).
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/animation/AnimationClip.h"
#include "engine/data/Asset.h"

namespace engine {

enum class AnimParamType { Float, Int, Bool, Trigger };
enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

struct AnimParameter {
    std::string name;
    int hash = 0;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimCondition {
    int parameter = 0;  ///< index into the graph's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  ///< state index in the layer; -1 = Any State
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalized time of the source state
    float duration = 0;  ///< seconds of cross-fade
    float offset = 0;    ///< normalized time the target starts at
    bool toSelf = true;  ///< Any State: may restart the state it is in
};

struct AnimState {
    std::string name;
    int hash = 0;
    int clip = -1;    ///< index into the graph's clips; -1 = no clip (lasts 1 second, writes nothing)
    float speed = 1;  ///< multiplies time, >= 0
    bool loop = false;
    std::vector<int> transitions;  ///< indices into the layer's transitions leaving this state, in order
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;
    int defaultState = 0;
    std::vector<AnimTransition> transitions;
    std::vector<int> anyState;  ///< transitions from Any State, checked before the state's own

    int FindState(int hash) const;
};

class AnimationGraph : public Asset {
public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimLayer> layers;
    /// Distinct (path, property) pairs the clips write; AnimationTrack::slot indexes this.
    std::vector<std::string> bindings;
    /// The binding slot's first track (path and property to resolve it by).
    std::vector<const AnimationTrack*> bindingTracks;

    int FindParameter(int hash) const;
    /// Length in seconds of a state's clip (1 for a state without a clip).
    float StateLength(const AnimState& s) const {
        return s.clip >= 0 ? clips[static_cast<size_t>(s.clip)].length : 1.f;
    }

    /// Builds a graph from a parsed document; throws DataError "file:line:col: ...".
    static std::shared_ptr<AnimationGraph> FromNode(const YAML::Node& doc, const std::string& displayName);
    /// Builds a graph from YAML text (tests, tools); throws DataError.
    static std::shared_ptr<AnimationGraph> FromText(const std::string& text,
                                                    const std::string& displayName = "inline graph");
};

}  // namespace engine
