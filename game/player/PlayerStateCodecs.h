#pragma once
// How the hero controller's run-time state appears in a state dump: the contact buffer, the classified
// contacts, the contact filter and the current attack stopwatch. All are read-only state, so data files
// that name them are refused.
#include <array>
#include <cstddef>
#include <optional>

#include "engine/data/Codec.h"
#include "engine/physics/Collider.h"
#include "game/combat/FixedStopwatch.h"

namespace Player::detail {

[[noreturn]] inline void RefuseRead(const YAML::Node& n, engine::LoadContext& c) { c.Fail(n, "is run-time state, not data"); }

inline void WriteContact(engine::JsonWriter& w, const engine::ContactPoint& p) {
    w.BeginObject();
    w.Key("point");
    engine::Codec<engine::Vec2>::Write(w, p.point);
    w.Key("normal");
    engine::Codec<engine::Vec2>::Write(w, p.normal);
    w.Key("collider");
    if (p.collider) w.String(engine::detail::PathOf(&p.collider->sceneObject()));
    else w.Null();
    w.EndObject();
}

}  // namespace Player::detail

template <> struct engine::Codec<std::optional<engine::ContactPoint>> {
    static void Read(const YAML::Node& n, std::optional<engine::ContactPoint>&, LoadContext& c) { Player::detail::RefuseRead(n, c); }
    static void Write(JsonWriter& w, const std::optional<engine::ContactPoint>& v) {
        if (v) Player::detail::WriteContact(w, *v);
        else w.Null();
    }
};

template <std::size_t N> struct engine::Codec<std::array<engine::ContactPoint, N>> {
    static void Read(const YAML::Node& n, std::array<engine::ContactPoint, N>&, LoadContext& c) { Player::detail::RefuseRead(n, c); }
    static void Write(JsonWriter& w, const std::array<engine::ContactPoint, N>& v) {
        // Only the slots filled by some query are of interest.
        w.BeginArray();
        for (const auto& p : v)
            if (p.collider) Player::detail::WriteContact(w, p);
        w.EndArray();
    }
};

template <> struct engine::Codec<engine::ContactFilter> {
    static void Read(const YAML::Node& n, engine::ContactFilter&, LoadContext& c) { Player::detail::RefuseRead(n, c); }
    static void Write(JsonWriter& w, const engine::ContactFilter& f) {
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

template <> struct engine::Codec<Common::FixedStopwatch*> {
    static void Read(const YAML::Node& n, Common::FixedStopwatch*&, LoadContext& c) { Player::detail::RefuseRead(n, c); }
    static void Write(JsonWriter& w, const Common::FixedStopwatch* s) {
        if (s) Codec<Common::FixedStopwatch>::Write(w, *s);
        else w.Null();
    }
};
