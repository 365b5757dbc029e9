/*
 * Turns a YAML document into a FrameAnimationData: drivers, animations with their frames, and the
 * rules that choose among them. Names are resolved to indices while reading, so order matters:
 * drivers come first because progress and rules refer to them, and animations come before rules.
 * The slots for values that frames write have no section of their own; they are created as frames
 * mention them. Bad input goes to LoadContext::Fail with the offending node, and the readers count
 * on it not returning.
 */
#include "engine/animation/FrameAnimationData.h"

#include "engine/animation/NameHash.h"
#include "engine/data/Codec.h"
#include "engine/data/DataKeys.h"
#include "engine/data/YamlAsset.h"
#include "engine/data/YamlParse.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Has no return after Fail, which therefore has to leave by throwing.
DriverType ReadDriverType(const YAML::Node& n, LoadContext& ctx) {
    std::string t = detail::ReadString(n, ctx);
    if (t == "int") return DriverType::Int;
    if (t == "bool") return DriverType::Bool;
    if (t == "float") return DriverType::Float;
    ctx.Fail(n, "unknown driver type '" + t + "' (expected int, bool or float)");
}

DriverValue ReadTyped(DriverType type, const YAML::Node& n, LoadContext& ctx) {
    DriverValue v;
    v.type = type;
    switch (type) {
        case DriverType::Int: v.i = detail::ReadInt(n, ctx); break;
        case DriverType::Bool: v.b = detail::ReadBool(n, ctx); break;
        case DriverType::Float: v.f = detail::ReadFloat(n, ctx); break;
    }
    return v;
}

void ReadDrivers(FrameAnimationData& d, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "drivers are a map of name: type");
    for (auto it = n.begin(); it != n.end(); ++it) {
        FrameDriver drv;
        drv.name = it->first.Scalar();
        drv.hash = NameHash(drv.name);
        // Lookups go by hash, so two different names with equal hashes are refused here as well.
        if (d.FindDriver(drv.hash) >= 0) ctx.Fail(it->first, "driver '" + drv.name + "' is declared twice");
        YAML::Node v = it->second;
        // Two forms are accepted: Speed: float, or Speed: {type: float, default: 2}, where the
        // default is read as the declared type.
        if (v.IsMap()) {
            detail::CheckKeys(v, ctx, {"type", "default"}, "a driver");
            drv.initial.type = ReadDriverType(detail::Require(v, ctx, "type", "a driver"), ctx);
            if (v["default"]) drv.initial = ReadTyped(drv.initial.type, v["default"], ctx);
        } else {
            drv.initial.type = ReadDriverType(v, ctx);
        }
        d.drivers.push_back(std::move(drv));
    }
}

void ReadFrameWrites(FrameAnimationData& d, AnimationFrame& frame, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "a frame's drivers are a map of name: value");
    for (auto it = n.begin(); it != n.end(); ++it) {
        std::string name = it->first.Scalar();
        // The type is taken from the value itself, as frame drivers are not declared beforehand.
        // Text fits none of the three branches and fails.
        Value loose = detail::ReadLooseValue(it->second, ctx);
        DriverValue v;
        if (auto* b = std::get_if<bool>(&loose.v)) {
            v.type = DriverType::Bool;
            v.b = *b;
        } else if (auto* i = std::get_if<int>(&loose.v)) {
            v.type = DriverType::Int;
            v.i = *i;
        } else if (auto* f = std::get_if<float>(&loose.v)) {
            v.type = DriverType::Float;
            v.f = *f;
        } else ctx.Fail(it->second, "a frame driver value is a number or true/false");
        // Slots are shared by the whole set, so a name used in two animations gets one slot and
        // must keep one type. If run is the first name met and holds an int, it becomes slot 0,
        // and a later float value for it fails.
        int slot = d.FindStateDriver(NameHash(name));
        if (slot < 0) {
            slot = static_cast<int>(d.stateDrivers.size());
            d.stateDrivers.push_back({name, NameHash(name), DriverValue{v.type}});
        } else if (d.stateDrivers[static_cast<size_t>(slot)].initial.type != v.type) {
            ctx.Fail(it->second, "frame driver '" + name + "' changes its type between frames");
        }
        frame.writes.push_back({slot, v});
    }
}

FrameSequence ReadSequence(FrameAnimationData& d, const YAML::Node& n, LoadContext& ctx) {
    detail::CheckKeys(n, ctx, {"name", "loop", "fps", "progress", "frames"}, "an animation");
    FrameSequence seq;
    YAML::Node nm = detail::Require(n, ctx, "name", "an animation");
    seq.name = detail::ReadString(nm, ctx);
    seq.hash = NameHash(seq.name);
    // Sees just the sequences before this one, since FromNode appends the result after the return.
    if (d.FindAnimation(seq.hash) >= 0) ctx.Fail(nm, "animation '" + seq.name + "' appears twice");
    if (n["loop"]) seq.loop = detail::ReadBool(n["loop"], ctx);
    float frameDuration = 0.1f;
    if (YAML::Node fps = n["fps"]) {
        float f = detail::ReadFloat(fps, ctx);
        // Written as a negation so that NaN is refused too. 8 fps gives 0.125 seconds a frame;
        // without fps it stays 0.1.
        if (!(f > 0)) ctx.Fail(fps, "fps must be above 0");
        frameDuration = 1.f / f;
    }
    if (YAML::Node p = n["progress"]) {
        std::string drv = detail::ReadString(p, ctx);
        seq.progressDriver = d.FindDriver(NameHash(drv));
        if (seq.progressDriver < 0) ctx.Fail(p, "unknown driver '" + drv + "'");
        // FrameAtProgress reads the float field without looking at the type, so another type must
        // not get through.
        if (d.drivers[static_cast<size_t>(seq.progressDriver)].initial.type != DriverType::Float)
            ctx.Fail(p, "the progress driver must be a float driver");
    }
    YAML::Node frames = detail::Require(n, ctx, "frames", "an animation");
    // Playback indexes frame 0 without checking, so an empty list has to fail here.
    if (!frames.IsSequence() || frames.size() == 0) ctx.Fail(frames, "an animation needs a list of frames");
    for (const auto& f : frames) {
        detail::CheckKeys(f, ctx, {"sprite", "duration", "drivers"}, "a frame");
        AnimationFrame frame;
        frame.duration = frameDuration;
        // A missing or null sprite is allowed and leaves frame.sprite empty, while a named one
        // that can't be loaded fails the whole set.
        if (YAML::Node s = f["sprite"]; s && !s.IsNull()) {
            std::string name = detail::ReadString(s, ctx), error;
            frame.sprite = Assets::Load<Sprite>(name, error);
            if (!frame.sprite) ctx.Fail(s, "missing sprite '" + name + "'" + (error.empty() ? "" : ": " + error));
        }
        if (YAML::Node du = f["duration"]) {
            frame.duration = detail::ReadFloat(du, ctx);
            // Zero-length frames would let the stepping loop advance without using up time.
            if (!(frame.duration > 0)) ctx.Fail(du, "a frame's duration must be above 0 seconds");
        }
        if (YAML::Node w = f["drivers"]) ReadFrameWrites(d, frame, w, ctx);
        // FrameAtProgress scales progress by this sum, so it has to include durations set on
        // single frames.
        seq.totalDuration += frame.duration;
        seq.frames.push_back(std::move(frame));
    }
    return seq;
}

RuleCondition ReadRuleCondition(const FrameAnimationData& d, const YAML::Node& key, const YAML::Node& v,
                                LoadContext& ctx) {
    RuleCondition c;
    const std::string& name = key.Scalar();
    c.driver = d.FindDriver(NameHash(name));
    if (c.driver < 0) ctx.Fail(key, "unknown driver '" + name + "'");
    DriverType type = d.drivers[static_cast<size_t>(c.driver)].initial.type;
    // A plain value such as Attack: true is read as the driver's type and leaves c.op at its
    // default.
    if (!v.IsMap()) {
        if (type == DriverType::Float) ctx.Fail(v, "float drivers compare with {greater: v} or {less: v}");
        c.value = ReadTyped(type, v, ctx).AsFloat();
        return c;
    }
    // The size is checked before begin() is read, so an empty map fails here too.
    if (v.size() != 1) ctx.Fail(v, "a comparison is one of {equals: v}, {notEqual: v}, {greater: v}, {less: v}");
    YAML::Node opKey = v.begin()->first;
    YAML::Node value = v.begin()->second;
    const std::string& op = opKey.Scalar();
    if (op == "equals") c.op = RuleOp::Equals;
    else if (op == "notEqual") c.op = RuleOp::NotEqual;
    else if (op == "greater") c.op = RuleOp::Greater;
    else if (op == "less") c.op = RuleOp::Less;
    else ctx.Fail(opKey, "unknown comparison '" + op + "'");
    if (type == DriverType::Bool && (c.op == RuleOp::Greater || c.op == RuleOp::Less))
        ctx.Fail(opKey, "bool drivers compare with equals or notEqual");
    // Kept as a float because PickAnimation compares every driver through AsFloat. {less: 3} on an
    // int driver gives Less and 3, which holds at 2 but not at 3.
    c.value = ReadTyped(type, value, ctx).AsFloat();
    return c;
}

void ReadRules(FrameAnimationData& d, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsSequence()) ctx.Fail(n, "rules are a list of {animation, when}");
    for (const auto& r : n) {
        detail::CheckKeys(r, ctx, {"animation", "when"}, "a rule");
        FrameRule rule;
        YAML::Node a = detail::Require(r, ctx, "animation", "a rule");
        std::string name = detail::ReadString(a, ctx);
        rule.animation = d.FindAnimation(NameHash(name));
        if (rule.animation < 0) ctx.Fail(a, "unknown animation '" + name + "'");
        // Without this key the rule has no conditions and holds whenever it is reached, so it
        // suits the end of the list as a fallback.
        if (YAML::Node w = r["when"]) {
            if (!w.IsMap()) ctx.Fail(w, "'when' is a map of driver: value");
            for (auto it = w.begin(); it != w.end(); ++it)
                rule.conditions.push_back(ReadRuleCondition(d, it->first, it->second, ctx));
        }
        d.rules.push_back(std::move(rule));
    }
}

}  // namespace

// Linear search giving the first match or -1, which callers must check before indexing. The result
// also indexes FrameAnimation's drivers_, filled in the same order.
int FrameAnimationData::FindDriver(int hash) const {
    for (size_t i = 0; i < drivers.size(); ++i)
        if (drivers[i].hash == hash) return static_cast<int>(i);
    return -1;
}
int FrameAnimationData::FindAnimation(int hash) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].hash == hash) return static_cast<int>(i);
    return -1;
}
// The slot returned also indexes FrameAnimation's state_, which is sized from stateDrivers.
int FrameAnimationData::FindStateDriver(int hash) const {
    for (size_t i = 0; i < stateDrivers.size(); ++i)
        if (stateDrivers[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<FrameAnimationData> FrameAnimationData::FromNode(const YAML::Node& doc,
                                                                 const std::string& displayName) {
    LoadContext ctx(displayName);
    detail::CheckKeys(doc, ctx, {"drivers", "animations", "rules"}, "a frame animation set");
    auto d = std::make_shared<FrameAnimationData>();
    if (YAML::Node drv = doc["drivers"]) ReadDrivers(*d, drv, ctx);
    YAML::Node anims = detail::Require(doc, ctx, "animations", "a frame animation set");
    if (!anims.IsSequence() || anims.size() == 0) ctx.Fail(anims, "a frame animation set needs a list of animations");
    for (const auto& a : anims) d->animations.push_back(ReadSequence(*d, a, ctx));
    if (YAML::Node r = doc["rules"]) ReadRules(*d, r, ctx);
    return d;
}

std::shared_ptr<FrameAnimationData> FrameAnimationData::FromText(const std::string& text,
                                                                 const std::string& displayName) {
    auto d = FromNode(ParseYamlText(text, displayName), displayName);
    // FromNode does not set the name, so it is done here for inline text.
    d->name = displayName;
    return d;
}

namespace {
// The variable exists for its initializer, which registers the loader during static
// initialization.
[[maybe_unused]] const bool kLoaderRegistered = RegisterYamlAsset<FrameAnimationData>();
}  // namespace

}  // namespace engine
