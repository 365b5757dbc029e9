#pragma once
// How the physics values a behaviour keeps as run-time state appear in a state dump: contact points (one,
// or a query buffer) and contact filters. They are never data, so a data file that names them is refused.
#include <array>
#include <cstddef>
#include <optional>

#include "engine/data/Codec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace detail {
inline void WriteContact(JsonWriter& w, const ContactPoint& p) {
    w.BeginObject();
    w.Key("point");
    Codec<Vec2>::Write(w, p.point);
    w.Key("normal");
    Codec<Vec2>::Write(w, p.normal);
    w.Key("collider");
    if (p.collider) w.String(PathOf(&p.collider->sceneObject()));
    else w.Null();
    w.EndObject();
}
}  // namespace detail

template <> struct Codec<std::optional<ContactPoint>> {
    static void Read(const YAML::Node& n, std::optional<ContactPoint>&, LoadContext& c) {
        detail::RefuseStateRead(n, c);
    }
    static void Write(JsonWriter& w, const std::optional<ContactPoint>& v) {
        if (v) detail::WriteContact(w, *v);
        else w.Null();
    }
};

template <std::size_t N> struct Codec<std::array<ContactPoint, N>> {
    static void Read(const YAML::Node& n, std::array<ContactPoint, N>&, LoadContext& c) {
        detail::RefuseStateRead(n, c);
    }
    static void Write(JsonWriter& w, const std::array<ContactPoint, N>& v) {
        // Only the slots filled by some query are of interest.
        w.BeginArray();
        for (const auto& p : v)
            if (p.collider) detail::WriteContact(w, p);
        w.EndArray();
    }
};

template <> struct Codec<ContactFilter> {
    static void Read(const YAML::Node& n, ContactFilter&, LoadContext& c) { detail::RefuseStateRead(n, c); }
    static void Write(JsonWriter& w, const ContactFilter& f) {
        w.BeginObject();
        w.Key("layerMask");
        w.Int(f.layerMask.value);
        w.Key("useLayerMask");
        w.Bool(f.useLayerMask);
        w.Key("useTriggers");
        w.Bool(f.useTriggers);
        w.EndObject();
    }
};

}  // namespace engine
