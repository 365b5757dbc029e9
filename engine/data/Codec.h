/*
 * Picks, at compile time, how a field's type is read from a YAML node and written to a JsonWriter.
 * Plain values go to the functions in detail, while the templates for lists, references, assets,
 * enums and reflected structs build on other codecs, on Assets or on Reflection, so a list of
 * structs works by recursion. A failed Read leaves through LoadContext::Fail, which does not
 * return. Reference slots are filled after reading, so whatever holds them must keep its address
 * until the deferred callbacks have run or been cancelled.
 */
#pragma once
// Codec<T>: how a field of type T is read from YAML and written to a state dump.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/data/EventList.h"
#include "engine/data/Json.h"
#include "engine/data/LoadContext.h"

namespace engine {

class SceneObject;
class Component;
struct TypeInfo;

/// Names of an enum's values, in order of their numbers; specialise with REFLECT_ENUM.
template <class E> struct EnumTraits;

// Declared without a body, so a field whose type has no specialisation fails to compile. The
// second parameter gives the enable_if specialisations below a place to switch themselves off.
template <class T, class = void> struct Codec;

namespace detail {
// True when T has a Reflect member that can be named from here; a private one does not count.
template <class T>
concept HasReflect = requires {
    &T::Reflect;
};
// Without a REFLECT_ENUM for the enum, EnumTraits is incomplete, the concept is false and the enum
// codec does not match.
template <class T>
concept IsEnumReflected = std::is_enum_v<T> && requires {
    EnumTraits<T>::Names();
};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAssetPtr : std::false_type {};
template <class T> struct IsAssetPtr<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Item = T; };

/// Largest magnitude a number in a data file may have; larger and non-finite values are refused.
constexpr float kMaxDataNumber = 1e6f;
// The readers return only on success, which is why they hand back plain values with no error flag.
float ReadFloat(const YAML::Node& n, LoadContext& ctx);
int ReadInt(const YAML::Node& n, LoadContext& ctx);
bool ReadBool(const YAML::Node& n, LoadContext& ctx);
std::string ReadString(const YAML::Node& n, LoadContext& ctx);
Vec2 ReadVec2(const YAML::Node& n, LoadContext& ctx);
Vec3 ReadVec3(const YAML::Node& n, LoadContext& ctx);
Color ReadColor(const YAML::Node& n, LoadContext& ctx);
int ReadEnum(const YAML::Node& n, LoadContext& ctx, const std::vector<std::string_view>& names);
void WriteColor(JsonWriter& w, Color c);
/// Reads {ref: path} (or null) and defers `apply` until the scene is built.
void ReadRef(const YAML::Node& n, LoadContext& ctx, const void* slot, LoadContext::ApplyRef apply);
std::string PathOf(const SceneObject* o);
SceneObject* OwnerOf(Component* c);
void ReadStruct(const YAML::Node& n, void* obj, const TypeInfo& type, LoadContext& ctx);
void WriteStruct(JsonWriter& w, const void* obj, const TypeInfo& type);
const TypeInfo& StructType(std::type_index t);
void ReadEventList(const YAML::Node& n, EventList& list, LoadContext& ctx);
std::optional<bool> ReadOptionalBit(const YAML::Node& n, LoadContext& ctx);
void WriteOptionalBit(JsonWriter& w, std::optional<bool> v);
LayerMask ReadLayerMask(const YAML::Node& n, LoadContext& ctx);
void WriteLayerMask(JsonWriter& w, LayerMask m);
void WriteEventList(JsonWriter& w, const EventList& list);
/// For codecs of run-time state (dumped, never data): a data file that names such a field is refused.
[[noreturn]] inline void RefuseStateRead(const YAML::Node& n, LoadContext& c) {
    c.Fail(n, "is run-time state, not data");
}
}  // namespace detail

template <> struct Codec<float> {
    static void Read(const YAML::Node& n, float& v, LoadContext& c) { v = detail::ReadFloat(n, c); }
    static void Write(JsonWriter& w, float v) { w.Number(v); }
};
template <> struct Codec<double> {
    // Goes through ReadFloat, so a double from data has float precision and the same magnitude
    // limit.
    static void Read(const YAML::Node& n, double& v, LoadContext& c) { v = detail::ReadFloat(n, c); }
    static void Write(JsonWriter& w, double v) { w.Number(v); }
};
template <> struct Codec<int> {
    static void Read(const YAML::Node& n, int& v, LoadContext& c) { v = detail::ReadInt(n, c); }
    static void Write(JsonWriter& w, int v) { w.Int(v); }
};
template <> struct Codec<long> {
    // Goes through ReadInt, so values outside 32 bits are refused even where long is wider.
    static void Read(const YAML::Node& n, long& v, LoadContext& c) { v = detail::ReadInt(n, c); }
    static void Write(JsonWriter& w, long v) { w.Int(v); }
};
template <> struct Codec<bool> {
    static void Read(const YAML::Node& n, bool& v, LoadContext& c) { v = detail::ReadBool(n, c); }
    static void Write(JsonWriter& w, bool v) { w.Bool(v); }
};
template <> struct Codec<std::string> {
    static void Read(const YAML::Node& n, std::string& v, LoadContext& c) { v = detail::ReadString(n, c); }
    static void Write(JsonWriter& w, const std::string& v) { w.String(v); }
};
template <> struct Codec<Vec2> {
    static void Read(const YAML::Node& n, Vec2& v, LoadContext& c) { v = detail::ReadVec2(n, c); }
    static void Write(JsonWriter& w, Vec2 v) {
        w.BeginArray();
        w.Number(v.x);
        w.Number(v.y);
        w.EndArray();
    }
};
template <> struct Codec<Vec3> {
    static void Read(const YAML::Node& n, Vec3& v, LoadContext& c) { v = detail::ReadVec3(n, c); }
    static void Write(JsonWriter& w, Vec3 v) {
        w.BeginArray();
        w.Number(v.x);
        w.Number(v.y);
        w.Number(v.z);
        w.EndArray();
    }
};
template <> struct Codec<Color> {
    static void Read(const YAML::Node& n, Color& v, LoadContext& c) { v = detail::ReadColor(n, c); }
    static void Write(JsonWriter& w, Color v) { detail::WriteColor(w, v); }
};
/// A list of layer names ([Ground, Wall]) or a raw bit mask; dumps show the names.
template <> struct Codec<LayerMask> {
    static void Read(const YAML::Node& n, LayerMask& v, LoadContext& c) { v = detail::ReadLayerMask(n, c); }
    static void Write(JsonWriter& w, LayerMask v) { detail::WriteLayerMask(w, v); }
};
/// An optional bit: unset (null, ~ or "unset"), Zero (false, 0, "Zero") or One (true, 1, "One"); dumps
/// show null, "Zero" or "One".
template <> struct Codec<std::optional<bool>> {
    static void Read(const YAML::Node& n, std::optional<bool>& v, LoadContext& c) { v = detail::ReadOptionalBit(n, c); }
    static void Write(JsonWriter& w, std::optional<bool> v) { detail::WriteOptionalBit(w, v); }
};
template <> struct Codec<EventList> {
    static void Read(const YAML::Node& n, EventList& v, LoadContext& c) { detail::ReadEventList(n, v, c); }
    static void Write(JsonWriter& w, const EventList& v) { detail::WriteEventList(w, v); }
};

template <class E> struct Codec<E, std::enable_if_t<detail::IsEnumReflected<E>>> {
    static void Read(const YAML::Node& n, E& v, LoadContext& c) {
        // ReadEnum returns a position in Names, which becomes the enumerator's value, so the names
        // must run from 0 without gaps: the third name reads as 2.
        v = static_cast<E>(detail::ReadEnum(n, c, EnumTraits<E>::Names()));
    }
    static void Write(JsonWriter& w, E v) {
        auto& names = EnumTraits<E>::Names();
        auto i = static_cast<size_t>(v);
        // A value outside the names, such as 5 in an enum of three, is written as its number
        // instead of indexing past the end.
        if (i < names.size()) w.String(names[i]);
        else w.Int(static_cast<long long>(i));
    }
};

template <class T> struct Codec<std::vector<T>> {
    static void Read(const YAML::Node& n, std::vector<T>& v, LoadContext& c) {
        if (n.IsNull()) {
            v.clear();
            return;
        }
        if (!n.IsSequence()) c.Fail(n, "expected a list");
        // Reading into a filled list replaces it. References deferred into the old elements must
        // be cancelled while the range of their addresses can still be given.
        if (!v.empty()) c.CancelRefsIn(v.data(), v.data() + v.size());
        v.clear();
        // The full size is set before the elements are read, because a Ref inside an element
        // defers its own address; growing item by item could move the elements and leave those
        // callbacks pointing at freed memory.
        v.resize(n.size());
        for (size_t i = 0; i < n.size(); ++i) Codec<T>::Read(n[i], v[i], c);
    }
    static void Write(JsonWriter& w, const std::vector<T>& v) {
        w.BeginArray();
        for (auto& x : v) Codec<T>::Write(w, x);
        w.EndArray();
    }
};

template <class T> struct Codec<Ref<T>> {
    static void Read(const YAML::Node& n, Ref<T>& v, LoadContext& c) {
        // The range covers exactly this one slot. Cancelling first matters when the same field is
        // read twice: otherwise the earlier deferred target could still be applied, even after a
        // null cleared the slot.
        c.CancelRefsIn(&v, &v + 1);
        // Cleared here because ReadRef leaves the slot untouched for null; for a path, it stays
        // empty until the callback runs.
        v = nullptr;
        Ref<T>* slot = &v;
        detail::ReadRef(n, c, slot, [slot](SceneObject* target) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = target;
                return "";
            } else {
                // The path names an object, so a reference to a component looks the component up
                // on it. A missing one is reported by the returned text, and an empty text means
                // success.
                T* comp = target->template GetComponent<T>();
                if (!comp) return "has no component of the referenced type";
                *slot = comp;
                return "";
            }
        });
    }
    static void Write(JsonWriter& w, const Ref<T>& v) {
        if (!v) {
            w.Null();
            return;
        }
        // A component reference is dumped as its object's path, so the dump does not tell which
        // component it was.
        if constexpr (std::is_same_v<T, SceneObject>) w.String(detail::PathOf(v.get()));
        else w.String(detail::PathOf(detail::OwnerOf(v.get())));
    }
};

template <class A> struct Codec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void Read(const YAML::Node& n, std::shared_ptr<A>& v, LoadContext& c) {
        if (n.IsNull()) {
            v.reset();
            return;
        }
        std::string name = detail::ReadString(n, c);
        std::string error;
        // An asset of the wrong type also comes back empty, through the cast in Load, and is
        // refused like a missing one.
        v = Assets::Load<A>(name, error);
        if (!v) c.Fail(n, "missing asset '" + name + "'" + (error.empty() ? "" : ": " + error));
    }
    static void Write(JsonWriter& w, const std::shared_ptr<A>& v) {
        if (v) w.String(v->name);
        else w.Null();
    }
};

// Components are excluded even when they have Reflect, so a component cannot be read or dumped as
// a value nested in a field; a Ref is the way to name one.
template <class S> struct Codec<S, std::enable_if_t<detail::HasReflect<S> && !std::is_base_of_v<Component, S>>> {
    static void Read(const YAML::Node& n, S& v, LoadContext& c) {
        detail::ReadStruct(n, &v, detail::StructType(typeid(S)), c);
    }
    static void Write(JsonWriter& w, const S& v) { detail::WriteStruct(w, &v, detail::StructType(typeid(S))); }
};

/// A pointer to one of a behaviour's own structs (which of them is current) is state: the dump shows the
/// struct it points at.
template <class S> struct Codec<S*, std::enable_if_t<detail::HasReflect<S> && !std::is_base_of_v<Component, S>>> {
    static void Read(const YAML::Node& n, S*&, LoadContext& c) { detail::RefuseStateRead(n, c); }
    static void Write(JsonWriter& w, const S* v) {
        // The pointee is dumped in full, so a struct that is both held by value and pointed at
        // appears twice.
        if (v) Codec<S>::Write(w, *v);
        else w.Null();
    }
};

}  // namespace engine

/// At global scope after an enum: its value names in order, so data may name them ("Shield", "Equation").
#define REFLECT_ENUM(E, ...)                                               \
    template <> struct engine::EnumTraits<E> {                             \
        static const std::vector<std::string_view>& Names() {              \
            static const std::vector<std::string_view> names{__VA_ARGS__}; \
            return names;                                                  \
        }                                                                  \
    };
