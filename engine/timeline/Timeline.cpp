/*
 * Turns a YAML document into a Timeline that playback can walk with a single cursor. FromText
 * parses the text and passes it to FromNode, which reads the duration first because every time in
 * the tracks is checked against it. ReadTrack then validates one track at a time, and FromNode
 * flattens all ranges and keys into one sorted cue list. Cues refer to tracks, ranges and keys by
 * index, so those lists must not be reordered once the cues exist. A bad value ends the load
 * through ctx.Fail, so no half-built timeline is returned.
 */
#include "engine/timeline/Timeline.h"

#include <algorithm>

#include "engine/animation/NameHash.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/Codec.h"
#include "engine/data/DataKeys.h"
#include "engine/data/Reflection.h"
#include "engine/data/YamlAsset.h"
#include "engine/data/YamlParse.h"

namespace engine {

namespace {

// The tolerance lets a time at the very end survive rounding: with a duration of 6, 6 passes and
// 6.1 fails. The value is returned as read, not clamped.
float ReadTime(const YAML::Node& n, float duration, LoadContext& ctx) {
    float t = detail::ReadFloat(n, ctx);
    if (t < 0 || t > duration + 1e-5f) ctx.Fail(n, "time outside the timeline (0.." + std::to_string(duration) + " s)");
    return t;
}

// Names match exactly, so "Audio" fails. No return follows the last line: the readers here rely on
// ctx.Fail throwing.
TimelineTrackType ReadType(const YAML::Node& n, LoadContext& ctx) {
    std::string t = detail::ReadString(n, ctx);
    if (t == "activation") return TimelineTrackType::Activation;
    if (t == "animation") return TimelineTrackType::Animation;
    if (t == "signal") return TimelineTrackType::Signal;
    if (t == "audio") return TimelineTrackType::Audio;
    ctx.Fail(n, "unknown track type '" + t + "' (expected activation, animation, signal or audio)");
}

PostPlayback ReadAfter(const YAML::Node& n, LoadContext& ctx) {
    std::string a = detail::ReadString(n, ctx);
    if (a == "leave") return PostPlayback::Leave;
    if (a == "active") return PostPlayback::Active;
    if (a == "inactive") return PostPlayback::Inactive;
    if (a == "revert") return PostPlayback::Revert;
    ctx.Fail(n, "unknown 'after' '" + a + "' (expected leave, active, inactive or revert)");
}

// With a component named, the operation is looked up now, so a misspelt one fails at load. Without
// one, the receivers are known only when the cue fires, so neither the operation nor its argument
// type can be checked here.
void ReadSignal(TimelineItem& item, const YAML::Node& k, LoadContext& ctx) {
    YAML::Node op = detail::Require(k, ctx, "operation", "a signal key");
    item.operation = detail::ReadString(op, ctx);
    if (YAML::Node c = k["component"]) {
        std::string type = detail::ReadString(c, ctx);
        item.component = Reflection::Find(type);
        if (!item.component || !item.component->isComponent) ctx.Fail(c, "unknown component '" + type + "'");
        const OperationInfo* info = Reflection::FindOperationDeep(*item.component, item.operation);
        if (!info) ctx.Fail(op, type + " has no operation '" + item.operation + "'");
        // The argument is read as the type the operation declares. Leaving it out is accepted for
        // every kind and keeps the default Value.
        if (YAML::Node a = k["arg"]) {
            switch (info->arg) {
                case ArgKind::None: ctx.Fail(a, item.operation + " takes no argument");
                case ArgKind::Bool: item.arg = Value(detail::ReadBool(a, ctx)); break;
                case ArgKind::Int: item.arg = Value(detail::ReadInt(a, ctx)); break;
                case ArgKind::Float:
                case ArgKind::Input: item.arg = Value(detail::ReadFloat(a, ctx)); break;
                case ArgKind::String: item.arg = Value(detail::ReadString(a, ctx)); break;
            }
        }
    } else if (YAML::Node a = k["arg"]) {
        item.arg = detail::ReadLooseValue(a, ctx);
    }
}

// The type decides the shape of the rest: an activation track is read from ranges and returns
// early, while the other types need keys and refuse ranges and 'after'.
TimelineTrack ReadTrack(const YAML::Node& n, float duration, LoadContext& ctx) {
    detail::CheckKeys(n, ctx, {"type", "target", "ranges", "after", "keys"}, "a timeline track");
    TimelineTrack t;
    t.type = ReadType(detail::Require(n, ctx, "type", "a timeline track"), ctx);
    if (YAML::Node target = n["target"]) t.target = detail::ReadString(target, ctx);
    if (t.type == TimelineTrackType::Activation) {
        if (n["keys"]) ctx.Fail(n["keys"], "an activation track has ranges, not keys");
        YAML::Node ranges = detail::Require(n, ctx, "ranges", "an activation track");
        if (!ranges.IsSequence() || ranges.size() == 0) ctx.Fail(ranges, "ranges are a list of [start, end]");
        for (const auto& r : ranges) {
            if (!r.IsSequence() || r.size() != 2) ctx.Fail(r, "a range is [start, end]");
            float a = ReadTime(r[0], duration, ctx), b = ReadTime(r[1], duration, ctx);
            // Refuses empty ranges such as [2, 2]; the negated comparison also turns away NaN.
            if (!(b > a)) ctx.Fail(r, "a range ends after it starts");
            // Touching ranges are allowed: after [1, 2], [2, 3] passes because 2 < 2 is false,
            // while [1.5, 3] fails.
            if (!t.ranges.empty() && a < t.ranges.back().second) ctx.Fail(r, "ranges must ascend without overlapping");
            t.ranges.emplace_back(a, b);
        }
        if (YAML::Node after = n["after"]) t.after = ReadAfter(after, ctx);
        return t;
    }
    if (n["ranges"] || n["after"]) ctx.Fail(n, "only activation tracks have ranges and 'after'");
    YAML::Node keys = detail::Require(n, ctx, "keys", "a timeline track");
    if (!keys.IsSequence()) ctx.Fail(keys, "keys are a list");
    for (const auto& k : keys) {
        TimelineItem item;
        switch (t.type) {
            case TimelineTrackType::Animation: {
                detail::CheckKeys(k, ctx, {"at", "state", "layer"}, "an animation key");
                item.state = detail::ReadString(detail::Require(k, ctx, "state", "an animation key"), ctx);
                item.stateHash = NameHash(item.state);
                // Without a layer the item keeps -1, which the player hands on to the controller
                // unchanged.
                if (k["layer"]) item.layer = detail::ReadInt(k["layer"], ctx);
                break;
            }
            case TimelineTrackType::Signal:
                detail::CheckKeys(k, ctx, {"at", "component", "operation", "arg"}, "a signal key");
                ReadSignal(item, k, ctx);
                break;
            case TimelineTrackType::Audio: {
                detail::CheckKeys(k, ctx, {"at", "clip", "volume"}, "an audio key");
                YAML::Node c = detail::Require(k, ctx, "clip", "an audio key");
                std::string name = detail::ReadString(c, ctx), error;
                item.clip = Assets::Load<AudioClip>(name, error);
                if (!item.clip) ctx.Fail(c, "missing audio clip '" + name + "'" + (error.empty() ? "" : ": " + error));
                if (k["volume"]) item.volume = detail::ReadFloat(k["volume"], ctx);
                break;
            }
            // Not reached, since activation tracks returned above; it keeps the switch complete.
            case TimelineTrackType::Activation: break;
        }
        item.at = ReadTime(detail::Require(k, ctx, "at", "a key"), duration, ctx);
        t.items.push_back(std::move(item));
    }
    // Keys may be written in any order, unlike ranges. The stable sort keeps keys with equal times
    // in file order, and it has to happen before cues store indexes into this list.
    std::stable_sort(t.items.begin(), t.items.end(),
                     [](const TimelineItem& a, const TimelineItem& b) { return a.at < b.at; });
    return t;
}

}  // namespace

// Each end is exclusive, in step with the Deactivate cue placed there: for [0.5, 3] this is true
// at 0.5 and false at 3. A track without ranges is never active.
bool TimelineTrack::ActiveAt(float t) const {
    for (auto& r : ranges)
        if (t >= r.first && t < r.second) return true;
    return false;
}

std::shared_ptr<Timeline> Timeline::FromNode(const YAML::Node& doc, const std::string& displayName) {
    LoadContext ctx(displayName);
    detail::CheckKeys(doc, ctx, {"duration", "tracks"}, "a timeline");
    auto tl = std::make_shared<Timeline>();
    YAML::Node d = detail::Require(doc, ctx, "duration", "a timeline");
    tl->duration = detail::ReadFloat(d, ctx);
    // A looping player subtracts the duration on each pass, so zero would never use up the elapsed
    // time. The negated test refuses NaN too.
    if (!(tl->duration > 0)) ctx.Fail(d, "a timeline's duration must be above 0 seconds");
    if (YAML::Node tracks = doc["tracks"]) {
        if (!tracks.IsSequence()) ctx.Fail(tracks, "tracks are a list");
        for (const auto& t : tracks) tl->tracks.push_back(ReadTrack(t, tl->duration, ctx));
    }
    // A range gives up to two cues and a key gives one. Ranges [0, 1] and [2, 3] become Deactivate
    // at 1, Activate at 2 and Deactivate at 3; the player sets the state for time 0 itself.
    for (size_t ti = 0; ti < tl->tracks.size(); ++ti) {
        const TimelineTrack& t = tl->tracks[ti];
        int track = static_cast<int>(ti);
        for (size_t r = 0; r < t.ranges.size(); ++r) {
            int item = static_cast<int>(r);
            // A range starting at 0 is already on when playback starts.
            if (t.ranges[r].first > 0) tl->cues.push_back({t.ranges[r].first, TimelineCue::Activate, track, item});
            tl->cues.push_back({t.ranges[r].second, TimelineCue::Deactivate, track, item});
        }
        for (size_t i = 0; i < t.items.size(); ++i)
            tl->cues.push_back({t.items[i].at, TimelineCue::Fire, track, static_cast<int>(i)});
    }
    // Because starts sort before calls, an object switched on at 2 s is already active when a
    // signal at 2 s reaches it, whatever the track order. Cues that tie on all three fields keep
    // the order they were added in, which is key order.
    std::stable_sort(tl->cues.begin(), tl->cues.end(), [](const TimelineCue& a, const TimelineCue& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.track < b.track;
    });
    return tl;
}

// The display name both labels load errors and becomes the asset's name, which the player prints
// in its warnings; FromNode alone leaves the name unset.
std::shared_ptr<Timeline> Timeline::FromText(const std::string& text, const std::string& displayName) {
    auto tl = FromNode(ParseYamlText(text, displayName), displayName);
    tl->name = displayName;
    return tl;
}

namespace {
// Exists for its initializer, which registers the loader during static initialization; the value
// is not read.
[[maybe_unused]] const bool kLoaderRegistered = RegisterYamlAsset<Timeline>();
}  // namespace

}  // namespace engine
