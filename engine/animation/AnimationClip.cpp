/*
 * Turns YAML clip entries into tracks and events, and evaluates a track at a given time. Read
 * handles the clip and passes each track to ReadTrack, which settles the property first because
 * that decides how every key value is parsed and how many floats it takes. Times and values are
 * stored as parallel arrays, and Sample relies on them staying in step. Bad input goes to
 * ctx.Fail, which must not return, since the code after it uses what was just checked.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/data/Codec.h"
#include "engine/data/DataKeys.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Width is the number of floats a key adds to `values`; sprite has 0 because its keys go to
// `sprites` instead.
struct PropertyName {
    const char* name;
    TrackProperty property;
    int width;
};
constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::Position, 2}, {"scale", TrackProperty::Scale, 2},
    {"rotation", TrackProperty::Rotation, 1}, {"sprite", TrackProperty::Sprite, 0},
    {"color", TrackProperty::Color, 4},       {"active", TrackProperty::Active, 1},
};

// Fixed names are tried first; anything else must be a component type and one of its float fields.
void ReadProperty(AnimationTrack& t, const YAML::Node& n, LoadContext& ctx) {
    std::string p = detail::ReadString(n, ctx);
    for (auto& k : kProperties)
        if (p == k.name) {
            t.property = k.property;
            t.width = k.width;
            return;
        }
    auto dot = p.find('.');
    if (dot == std::string::npos)
        ctx.Fail(n, "unknown property '" + p +
                        "' (expected position, scale, rotation, sprite, color, active or Type.field)");
    // Splits at the first dot: "Wire.fill" gives type "Wire" and field "fill", and further dots
    // would stay in the field part.
    std::string type = p.substr(0, dot), field = p.substr(dot + 1);
    const TypeInfo* info = Reflection::Find(type);
    if (!info || !info->isComponent) ctx.Fail(n, "unknown component '" + type + "'");
    const FieldInfo* f = Reflection::FindFieldDeep(*info, field);
    if (!f) ctx.Fail(n, type + " has no field '" + field + "'");
    // The controller writes this field through a float pointer, so another type would have its
    // memory overwritten with float bits.
    if (f->valueType != typeid(float)) ctx.Fail(n, type + "." + field + " is not a float field");
    t.property = TrackProperty::Field;
    t.componentType = info;
    t.field = f;
    t.width = 1;
}

// Appends exactly `width` floats, or one sprite, for each key. Sample finds key k at values[k *
// width], so a branch that added more or fewer would shift all later keys.
void ReadKeyValue(AnimationTrack& t, const YAML::Node& n, LoadContext& ctx) {
    switch (t.property) {
        case TrackProperty::Position:
        case TrackProperty::Scale: {
            Vec2 v = detail::ReadVec2(n, ctx);
            t.values.push_back(v.x);
            t.values.push_back(v.y);
            break;
        }
        case TrackProperty::Rotation:
        case TrackProperty::Field: t.values.push_back(detail::ReadFloat(n, ctx)); break;
        case TrackProperty::Active: t.values.push_back(detail::ReadBool(n, ctx) ? 1.f : 0.f); break;
        case TrackProperty::Color: {
            Color c = detail::ReadColor(n, ctx);
            for (float x : {c.r, c.g, c.b, c.a}) t.values.push_back(x);
            break;
        }
        case TrackProperty::Sprite: {
            if (n.IsNull()) {
                // A null key still takes an entry, which keeps sprites aligned with times and lets
                // a clip clear the sprite at that moment.
                t.sprites.push_back(nullptr);
                break;
            }
            std::string name = detail::ReadString(n, ctx), error;
            auto s = Assets::Load<Sprite>(name, error);
            if (!s) ctx.Fail(n, "missing sprite '" + name + "'" + (error.empty() ? "" : ": " + error));
            t.sprites.push_back(std::move(s));
            break;
        }
    }
}

AnimationTrack ReadTrack(const YAML::Node& n, float length, LoadContext& ctx) {
    detail::CheckKeys(n, ctx, {"path", "property", "keys", "constant"}, "a track");
    AnimationTrack t;
    if (n["path"]) t.path = detail::ReadString(n["path"], ctx);
    ReadProperty(t, detail::Require(n, ctx, "property", "a track"), ctx);
    if (n["constant"]) t.constant = detail::ReadBool(n["constant"], ctx);
    YAML::Node keys = detail::Require(n, ctx, "keys", "a track");
    if (!keys.IsSequence() || keys.size() == 0) ctx.Fail(keys, "keys are a list of [time, value]");
    for (const auto& k : keys) {
        if (!k.IsSequence() || k.size() != 2) ctx.Fail(k, "a key is [time, value]");
        float time = detail::ReadFloat(k[0], ctx);
        // The small tolerance accepts a key at the very end whose time was rounded slightly above
        // the length.
        if (time < 0 || time > length + 1e-5f)
            ctx.Fail(k[0], "key time outside the clip (0.." + std::to_string(length) + " s)");
        // Equal times are allowed and make a jump: with keys 0:0, 1:0, 1:5 and 2:5, Sample gives 0
        // just before time 1 and 5 from time 1 on.
        if (!t.times.empty() && time < t.times.back()) ctx.Fail(k[0], "key times must ascend");
        t.times.push_back(time);
        ReadKeyValue(t, k[1], ctx);
    }
    return t;
}

}  // namespace

TrackSample AnimationTrack::Sample(float t) const {
    TrackSample s;
    size_t n = times.size();
    if (n == 0) return s;
    // First key after t; the segment is [hi-1, hi].
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    // With times 0, 0.5 and 1, t = 0.7 gives hi = 2 and lo = 1. Before the first key hi is 0, and
    // lo stays 0 as well instead of wrapping round.
    size_t lo = hi == 0 ? 0 : hi - 1;
    if (property == TrackProperty::Sprite) {
        // Hands out a pointer to the stored key, avoiding a reference count change per sample; it
        // is valid only while the track's sprites are not modified.
        s.sprite = &sprites[lo];
        return s;
    }
    const float* a = &values[lo * static_cast<size_t>(width)];
    // Outside the keyed range there is no second key to blend with, so the nearest key's value is
    // held, as it is for discrete tracks.
    if (hi == 0 || hi >= n || discrete()) {
        for (int i = 0; i < width; ++i) s.v[i] = a[i];
        return s;
    }
    const float* b = &values[hi * static_cast<size_t>(width)];
    float span = times[hi] - times[lo];
    // Here times[lo] <= t < times[hi], so u runs from 0 up to but not including 1. For t = 0.7
    // between keys at 0.5 and 1, u is 0.4.
    float u = span > 0 ? (t - times[lo]) / span : 1.f;
    for (int i = 0; i < width; ++i) s.v[i] = a[i] + (b[i] - a[i]) * u;
    return s;
}

// Tracks of different clips with the same path and property produce the same string, which lets
// them share one slot.
std::string AnimationTrack::BindingKey() const {
    std::string key = path + "|";
    switch (property) {
        case TrackProperty::Position: key += "position"; break;
        case TrackProperty::Scale: key += "scale"; break;
        case TrackProperty::Rotation: key += "rotation"; break;
        case TrackProperty::Sprite: key += "sprite"; break;
        case TrackProperty::Color: key += "color"; break;
        case TrackProperty::Active: key += "active"; break;
        case TrackProperty::Field: key += componentType->name + "." + field->name; break;
    }
    return key;
}

AnimationClip AnimationClip::Read(const std::string& name, const YAML::Node& node, LoadContext& ctx) {
    detail::CheckKeys(node, ctx, {"length", "tracks", "events"}, "clip '" + name + "'");
    AnimationClip clip;
    clip.name = name;
    YAML::Node len = detail::Require(node, ctx, "length", "clip '" + name + "'");
    clip.length = detail::ReadFloat(len, ctx);
    // Written as a negated comparison so that NaN is rejected along with zero and negatives;
    // playback divides by this length.
    if (!(clip.length > 0)) ctx.Fail(len, "a clip's length must be above 0 seconds");
    if (YAML::Node tracks = node["tracks"]) {
        if (!tracks.IsSequence()) ctx.Fail(tracks, "tracks are a list");
        for (const auto& t : tracks) clip.tracks.push_back(ReadTrack(t, clip.length, ctx));
    }
    if (YAML::Node events = node["events"]) {
        if (!events.IsSequence()) ctx.Fail(events, "events are a list of {time, call, arg}");
        for (const auto& e : events) {
            detail::CheckKeys(e, ctx, {"time", "call", "arg"}, "an event");
            AnimationEvent ev;
            YAML::Node time = detail::Require(e, ctx, "time", "an event");
            ev.time = detail::ReadFloat(time, ctx);
            if (ev.time < 0 || ev.time > clip.length + 1e-5f) ctx.Fail(time, "event time outside the clip");
            ev.function = detail::ReadString(detail::Require(e, ctx, "call", "an event"), ctx);
            if (ev.function.empty()) ctx.Fail(e, "an event needs the name of an operation to call");
            if (e["arg"]) ev.arg = detail::ReadLooseValue(e["arg"], ctx);
            clip.events.push_back(std::move(ev));
        }
        // Events are fired in list order, and the stable sort keeps those with equal times in the
        // order the clip lists them.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace engine
