/*
 * Builds an AnimationGraph from a YAML document and turns its names into indices, so transitions,
 * conditions and states refer to each other by position in the graph's vectors. FromText parses
 * the text and hands the node to FromNode, which reads parameters, then clips, then layers. That
 * order matters, because conditions look up parameters and states look up clips already stored in
 * the graph. A last pass gives tracks with the same binding key one shared slot. Bad input is
 * reported through the LoadContext's Fail, and the code after such a call counts on it not
 * returning.
 */
#include "engine/animation/AnimationGraph.h"

#include <map>

#include "engine/animation/NameHash.h"
#include "engine/data/Codec.h"
#include "engine/data/DataKeys.h"
#include "engine/data/YamlAsset.h"
#include "engine/data/YamlParse.h"

namespace engine {

namespace {

// Reserved word for a transition's `from`. States may not take this name, so using it as `to` or
// as a layer's default fails as an unknown state.
constexpr const char* kAnyState = "Any State";

AnimParamType ReadParamType(const YAML::Node& n, LoadContext& ctx) {
    std::string t = detail::ReadString(n, ctx);
    if (t == "float") return AnimParamType::Float;
    if (t == "int") return AnimParamType::Int;
    if (t == "bool") return AnimParamType::Bool;
    if (t == "trigger") return AnimParamType::Trigger;
    ctx.Fail(n, "unknown parameter type '" + t + "' (expected float, int, bool or trigger)");
}

// Accepts two forms, `speed: float` and `speed: {type: float, default: 2}`. Duplicates are found
// by hash, so two different names that hash alike are refused as well, which keeps lookups by id
// unambiguous.
void ReadParameters(AnimationGraph& g, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "parameters are a map of name: type");
    for (auto it = n.begin(); it != n.end(); ++it) {
        AnimParameter p;
        p.name = it->first.Scalar();
        p.hash = NameHash(p.name);
        if (g.FindParameter(p.hash) >= 0) ctx.Fail(it->first, "parameter '" + p.name + "' is declared twice");
        YAML::Node v = it->second;
        // The short form leaves a default-constructed node here, which yaml-cpp reports as null.
        // The IsNull test below therefore skips it, along with a `default:` key that has no value.
        YAML::Node def = v.IsMap() ? v["default"] : YAML::Node();
        if (v.IsMap()) {
            detail::CheckKeys(v, ctx, {"type", "default"}, "a parameter");
            p.type = ReadParamType(detail::Require(v, ctx, "type", "a parameter"), ctx);
        } else {
            p.type = ReadParamType(v, ctx);
        }
        if (def && !def.IsNull()) {
            switch (p.type) {
                case AnimParamType::Float: p.defaultFloat = detail::ReadFloat(def, ctx); break;
                case AnimParamType::Int: p.defaultInt = detail::ReadInt(def, ctx); break;
                case AnimParamType::Bool: p.defaultBool = detail::ReadBool(def, ctx); break;
                case AnimParamType::Trigger: ctx.Fail(def, "a trigger has no default");
            }
        }
        g.parameters.push_back(std::move(p));
    }
}

ConditionMode ReadMode(const YAML::Node& n, LoadContext& ctx) {
    static const std::map<std::string, ConditionMode> modes{
        {"greater", ConditionMode::Greater},   {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals},
        {"notEqual", ConditionMode::NotEqual}, {"if", ConditionMode::If},     {"ifNot", ConditionMode::IfNot}};
    std::string m = detail::ReadString(n, ctx);
    auto it = modes.find(m);
    if (it == modes.end())
        ctx.Fail(n, "unknown condition mode '" + m + "' (expected greater, less, equals, notEqual, if or ifNot)");
    return it->second;
}

// The parameter must be resolved first, since its type decides which modes are legal and whether a
// value is required.
AnimCondition ReadCondition(const AnimationGraph& g, const YAML::Node& n, LoadContext& ctx) {
    detail::CheckKeys(n, ctx, {"param", "mode", "value"}, "a condition");
    AnimCondition c;
    YAML::Node pn = detail::Require(n, ctx, "param", "a condition");
    std::string name = detail::ReadString(pn, ctx);
    c.parameter = g.FindParameter(NameHash(name));
    if (c.parameter < 0) ctx.Fail(pn, "unknown parameter '" + name + "'");
    const AnimParameter& p = g.parameters[static_cast<size_t>(c.parameter)];
    YAML::Node mn = detail::Require(n, ctx, "mode", "a condition");
    c.mode = ReadMode(mn, ctx);
    bool boolish = p.type == AnimParamType::Bool || p.type == AnimParamType::Trigger;
    bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
    // Both flags must agree. A trigger with `greater` gives true against false and fails; an int
    // with `equals` gives false on both sides and passes.
    if (boolish != flagMode)
        ctx.Fail(mn, boolish ? "bool and trigger parameters take the modes if and ifNot"
                             : "float and int parameters take greater, less, equals or notEqual");
    // Exact equality on a float that changes by small steps is rarely met, so only the ordered
    // comparisons are accepted.
    if (p.type == AnimParamType::Float && (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual))
        ctx.Fail(mn, "float parameters take greater or less");
    // An int parameter's value goes through the float reader too. A value beside `if` or `ifNot`
    // is an error rather than being silently ignored.
    if (!flagMode) c.threshold = detail::ReadFloat(detail::Require(n, ctx, "value", "a condition"), ctx);
    else if (n["value"]) ctx.Fail(n["value"], "if and ifNot take no value");
    return c;
}

int StateIndex(const AnimLayer& layer, const YAML::Node& n, LoadContext& ctx) {
    std::string name = detail::ReadString(n, ctx);
    int i = layer.FindState(NameHash(name));
    if (i < 0) ctx.Fail(n, "layer '" + layer.name + "' has no state '" + name + "'");
    return i;
}

// Needs the layer's states to be complete, because both ends are resolved to state indices here.
// Transitions live in one list per layer; the states and the layer's anyState list hold only
// indices into it, in document order.
void ReadTransitions(const AnimationGraph& g, AnimLayer& layer, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsSequence()) ctx.Fail(n, "transitions are a list");
    for (const auto& t : n) {
        detail::CheckKeys(t, ctx, {"from", "to", "conditions", "exitTime", "duration", "offset", "toSelf"},
                          "a transition");
        AnimTransition tr;
        YAML::Node from = detail::Require(t, ctx, "from", "a transition");
        // -1 stands for Any State. StateIndex fails on unknown names, so it can't return -1 by
        // mistake.
        tr.from = detail::ReadString(from, ctx) == kAnyState ? -1 : StateIndex(layer, from, ctx);
        tr.to = StateIndex(layer, detail::Require(t, ctx, "to", "a transition"), ctx);
        if (YAML::Node c = t["conditions"]) {
            if (!c.IsSequence()) ctx.Fail(c, "conditions are a list");
            for (const auto& cn : c) tr.conditions.push_back(ReadCondition(g, cn, ctx));
        }
        if (YAML::Node e = t["exitTime"]) {
            // The separate flag tells an exit time of 0 apart from no exit time at all.
            tr.hasExitTime = true;
            tr.exitTime = detail::ReadFloat(e, ctx);
            if (tr.exitTime < 0) ctx.Fail(e, "exitTime must be 0 or more");
        }
        if (YAML::Node d = t["duration"]) {
            tr.duration = detail::ReadFloat(d, ctx);
            if (tr.duration < 0) ctx.Fail(d, "duration must be 0 or more seconds");
        }
        if (YAML::Node o = t["offset"]) {
            tr.offset = detail::ReadFloat(o, ctx);
            if (tr.offset < 0) ctx.Fail(o, "offset must be 0 or more");
        }
        if (YAML::Node s = t["toSelf"]) tr.toSelf = detail::ReadBool(s, ctx);
        // A transition that is always ready would fire on every check and never let its state play.
        if (tr.conditions.empty() && (!tr.hasExitTime || tr.from < 0))
            ctx.Fail(t, tr.from < 0 ? "a transition from Any State needs conditions"
                                    : "a transition needs conditions or an exit time");
        // Taken before the push, so it is the position the new transition is about to get.
        int index = static_cast<int>(layer.transitions.size());
        layer.transitions.push_back(std::move(tr));
        const AnimTransition& added = layer.transitions.back();
        if (added.from < 0) layer.anyState.push_back(index);
        else layer.states[static_cast<size_t>(added.from)].transitions.push_back(index);
    }
}

// The index only serves to name an unnamed layer, so the first one becomes "Layer 0".
AnimLayer ReadLayer(const AnimationGraph& g, const YAML::Node& n, int index, LoadContext& ctx) {
    detail::CheckKeys(n, ctx, {"name", "states", "default", "transitions"}, "a layer");
    AnimLayer layer;
    layer.name = n["name"] ? detail::ReadString(n["name"], ctx) : "Layer " + std::to_string(index);
    YAML::Node states = detail::Require(n, ctx, "states", "a layer");
    if (!states.IsSequence() || states.size() == 0) ctx.Fail(states, "a layer needs a list of states");
    for (const auto& s : states) {
        detail::CheckKeys(s, ctx, {"name", "clip", "speed", "loop"}, "a state");
        AnimState st;
        YAML::Node nm = detail::Require(s, ctx, "name", "a state");
        st.name = detail::ReadString(nm, ctx);
        if (st.name.empty() || st.name == kAnyState) ctx.Fail(nm, "a state needs a name other than 'Any State'");
        st.hash = NameHash(st.name);
        // Uniqueness holds per layer and by hash; another layer may reuse the same state name.
        if (layer.FindState(st.hash) >= 0) ctx.Fail(nm, "state '" + st.name + "' appears twice in the layer");
        if (YAML::Node c = s["clip"]) {
            std::string clip = detail::ReadString(c, ctx);
            // Stores the clip's index, so the graph's clip list must keep its order afterwards. A
            // state without a `clip` key is allowed and skips this lookup.
            for (size_t i = 0; i < g.clips.size(); ++i)
                if (g.clips[i].name == clip) st.clip = static_cast<int>(i);
            if (st.clip < 0) ctx.Fail(c, "unknown clip '" + clip + "'");
        }
        if (YAML::Node sp = s["speed"]) {
            st.speed = detail::ReadFloat(sp, ctx);
            if (st.speed < 0) ctx.Fail(sp, "a state's speed must be 0 or more");
        }
        if (YAML::Node l = s["loop"]) st.loop = detail::ReadBool(l, ctx);
        layer.states.push_back(std::move(st));
    }
    // Default and transitions are resolved after the whole state list, so they may name any state
    // regardless of its place in the list.
    if (YAML::Node d = n["default"]) layer.defaultState = StateIndex(layer, d, ctx);
    if (YAML::Node t = n["transitions"]) ReadTransitions(g, layer, t, ctx);
    return layer;
}

}  // namespace

// Linear search by hash; returns -1 when no state matches, which callers must check before
// indexing.
int AnimLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimationGraph::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimationGraph> AnimationGraph::FromNode(const YAML::Node& doc, const std::string& displayName) {
    LoadContext ctx(displayName);
    detail::CheckKeys(doc, ctx, {"parameters", "clips", "layers"}, "an animation graph");
    auto g = std::make_shared<AnimationGraph>();
    if (YAML::Node p = doc["parameters"]) ReadParameters(*g, p, ctx);
    if (YAML::Node c = doc["clips"]) {
        if (!c.IsMap()) ctx.Fail(c, "clips are a map of name: {length, tracks, events}");
        for (auto it = c.begin(); it != c.end(); ++it)
            g->clips.push_back(AnimationClip::Read(it->first.Scalar(), it->second, ctx));
    }
    YAML::Node layers = detail::Require(doc, ctx, "layers", "an animation graph");
    if (!layers.IsSequence() || layers.size() == 0) ctx.Fail(layers, "an animation graph needs a list of layers");
    for (size_t i = 0; i < layers.size(); ++i) g->layers.push_back(ReadLayer(*g, layers[i], static_cast<int>(i), ctx));

    // Slots are numbered by first appearance across all clips. If clip one has keys A and B and
    // clip two has B and C, they get slots 0, 1 and 1, 2, and bindings ends up as A, B, C.
    std::map<std::string, int> slots;
    for (auto& clip : g->clips)
        for (auto& track : clip.tracks) {
            std::string key = track.BindingKey();
            // emplace leaves an existing entry alone, so a repeated key returns its earlier slot
            // and the size passed in is ignored.
            auto [it, fresh] = slots.emplace(key, static_cast<int>(g->bindings.size()));
            if (fresh) {
                g->bindings.push_back(key);
                // Keeps a pointer to the first track with this key. It points into the clip's own
                // storage, so clips and tracks must stay in place once this pass has run.
                g->bindingTracks.push_back(&track);
            }
            track.slot = it->second;
        }
    return g;
}

// Sets the graph's name, which FromNode leaves untouched; there the display name only goes to the
// load context.
std::shared_ptr<AnimationGraph> AnimationGraph::FromText(const std::string& text, const std::string& displayName) {
    auto g = FromNode(ParseYamlText(text, displayName), displayName);
    g->name = displayName;
    return g;
}

namespace {
// Initialising this constant at program start performs the registration; the value itself is not
// read here, hence the attribute.
[[maybe_unused]] const bool kLoaderRegistered = RegisterYamlAsset<AnimationGraph>();
}  // namespace

}  // namespace engine
