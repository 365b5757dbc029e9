#pragma once
// Layer masks in data files: a list of layer names ([Ground, Wall]) or a raw bit mask. State dumps show the
// names. Any behaviour with a LayerMask field includes this header before registering it.
#include <string>

#include "engine/core/Project.h"
#include "engine/data/Codec.h"
#include "engine/data/Json.h"

template <> struct engine::Codec<engine::LayerMask> {
    static void Read(const YAML::Node& n, engine::LayerMask& v, LoadContext& c) {
        if (n.IsNull()) { v = {}; return; }
        if (n.IsScalar()) {
            const int bits = detail::ReadInt(n, c);
            if (bits < 0) c.Fail(n, "a layer mask is a list of layer names or a non-negative bit mask");
            v.value = static_cast<uint32_t>(bits);
            return;
        }
        if (!n.IsSequence()) c.Fail(n, "a layer mask is a list of layer names");
        engine::LayerMask mask;
        for (const auto& item : n) {
            const std::string name = detail::ReadString(item, c);
            const int layer = engine::Layers::NameToLayer(name);
            if (layer < 0) c.Fail(item, "unknown layer '" + name + "'");
            mask.value |= 1u << layer;
        }
        v = mask;
    }
    static void Write(JsonWriter& w, const engine::LayerMask& v) {
        w.BeginArray();
        for (int i = 0; i < 32; ++i)
            if (v.Contains(i)) {
                const std::string& name = engine::Layers::LayerToName(i);
                if (name.empty()) w.Int(i);
                else w.String(name);
            }
        w.EndArray();
    }
};
