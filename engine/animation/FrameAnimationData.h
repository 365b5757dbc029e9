#pragma once
// FrameAnimationData: a sprite frame-animation set (assets/anim/NAME.yaml, asset name "anim/NAME").
//
//   drivers: {isMoving: bool, state: int, attackCompletion: float, isGrounded: {type: bool, default: true}}
//   animations:
//     - name: run                       # loop: true unless said otherwise
//       fps: 10                         # default frame duration 1/fps seconds (or give each frame a duration)
//       frames:
//         - {sprite: hero/run_0}
//         - {sprite: hero/run_1, drivers: {run: 16}}    # values the state carries from this frame on
//     - {name: slash, loop: false, progress: attackCompletion, frames: [...]}  # frame picked by a 0..1 driver
//   rules:                              # the first rule whose conditions all hold picks the animation
//     - {animation: run, when: {isGrounded: true, isMoving: true}}
//     - {animation: slash, when: {state: 1, attackCompletion: {greater: 0}}}
//     - {animation: idle}
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/data/Asset.h"

namespace engine {

class Sprite;

enum class DriverType { Int, Bool, Float };

/// A typed value of a driver; every kind is kept as a float as well, for rule comparisons.
struct DriverValue {
    DriverType type = DriverType::Int;
    float f = 0;
    int i = 0;
    bool b = false;
    float AsFloat() const {
        return type == DriverType::Float ? f : (type == DriverType::Int ? static_cast<float>(i) : (b ? 1.f : 0.f));
    }
};

struct FrameDriver {
    std::string name;
    int hash = 0;
    DriverValue initial;
};

struct FrameDriverWrite {
    int slot = 0;  ///< index into FrameAnimationData::stateDrivers
    DriverValue value;
};

struct AnimationFrame {
    std::shared_ptr<Sprite> sprite;  ///< null: the renderer keeps its sprite
    float duration = 0.1f;           ///< seconds, > 0
    std::vector<FrameDriverWrite> writes;
};

struct FrameSequence {
    std::string name;
    int hash = 0;
    bool loop = true;
    int progressDriver = -1;  ///< a float driver (0..1) that picks the frame instead of time; -1 = time
    std::vector<AnimationFrame> frames;
    float totalDuration = 0;
};

enum class RuleOp { Equals, NotEqual, Greater, Less };

struct RuleCondition {
    int driver = 0;
    RuleOp op = RuleOp::Equals;
    float value = 0;
};

struct FrameRule {
    int animation = 0;
    std::vector<RuleCondition> conditions;
};

class FrameAnimationData : public Asset {
public:
    std::vector<FrameDriver> drivers;
    std::vector<FrameSequence> animations;
    std::vector<FrameRule> rules;
    /// Names the frames write (the values of the current state), with their types.
    std::vector<FrameDriver> stateDrivers;

    int FindDriver(int hash) const;
    int FindAnimation(int hash) const;
    int FindStateDriver(int hash) const;

    /// Builds from a parsed document; throws DataError "file:line:col: ...".
    static std::shared_ptr<FrameAnimationData> FromNode(const YAML::Node& doc, const std::string& displayName);
    static std::shared_ptr<FrameAnimationData> FromText(const std::string& text,
                                                        const std::string& displayName = "inline frames");
};

}  // namespace engine
