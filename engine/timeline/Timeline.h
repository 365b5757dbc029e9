#pragma once
// Timeline: a cut-scene's cues over time (asset "timelines/NAME" -> assets/timelines/NAME.yaml, or
// "anim/NAME" -> assets/anim/NAME.yaml). Times are seconds from the start, at most `duration`.
//
//   duration: 6
//   tracks:
//     - {type: activation, target: Fireworks, ranges: [[0.5, 3]], after: leave}   # active in [start, end)
//     - {type: animation, target: "@Boss", keys: [{at: 1, state: Dead, layer: 0}]}
//     - {type: signal, target: /Rig/Camera, keys: [{at: 1.5, component: CameraSetter, operation: Shake, arg: 2}]}
//     - {type: audio, target: "", keys: [{at: 2, clip: sfx/boom, volume: 0.8}]}
//
// Targets: "" is the player's own object, "A/B" a child path below it, else a path from the scene's roots
// ("/Root/Child" or "Root/Child"), "@Name" the first object of that name (inactive ones too).
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/data/Asset.h"
#include "engine/data/Value.h"

namespace engine {

class AudioClip;
struct TypeInfo;

enum class TimelineTrackType { Activation, Animation, Signal, Audio };
/// What an activation track leaves when playback stops: the last state, on, off, or the state before playing.
enum class PostPlayback { Leave, Active, Inactive, Revert };

struct TimelineItem {
    float at = 0;  ///< seconds
    // animation
    std::string state;
    int stateHash = 0;
    int layer = -1;
    // signal
    const TypeInfo* component = nullptr;  ///< null: every component of the target that has the operation
    std::string operation;
    Value arg;
    // audio
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
};

struct TimelineTrack {
    TimelineTrackType type = TimelineTrackType::Signal;
    std::string target;
    std::vector<std::pair<float, float>> ranges;  ///< activation: [start, end) seconds, ascending, apart
    PostPlayback after = PostPlayback::Leave;
    std::vector<TimelineItem> items;  ///< the other kinds, ascending by time

    /// Activation: whether the target is on at time t.
    bool ActiveAt(float t) const;
};

/// One moment where something happens, in the order playback meets them.
struct TimelineCue {
    enum Kind { Deactivate = 0, Activate = 1, Fire = 2 };  // at equal times: ends, then starts, then calls
    float at = 0;
    Kind kind = Fire;
    int track = 0;
    int item = 0;
};

class Timeline : public Asset {
public:
    float duration = 0;  ///< seconds, > 0
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineCue> cues;  ///< sorted by (time, kind, track order)

    /// Builds from a parsed document; throws DataError "file:line:col: ...".
    static std::shared_ptr<Timeline> FromNode(const YAML::Node& doc, const std::string& displayName);
    static std::shared_ptr<Timeline> FromText(const std::string& text,
                                              const std::string& displayName = "inline timeline");
};

}  // namespace engine
