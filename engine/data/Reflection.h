#pragma once
// The reflection registry: every component type registers its name, its fields and the operations data may
// call, in one place next to its own definition:
//
//   class Spinner : public engine::Behaviour {
//   public:
//       float speed = 90;                 // degrees per second
//       void Reverse();
//   private:
//       float _angle = 0;
//       REFLECT_TYPE(Spinner)
//   };
//   // Spinner.cpp
//   REGISTER_COMPONENT(Spinner)
//   void Spinner::Reflect(engine::TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::speed);
//       t.Private("_angle", &Spinner::_angle);   // read-only for data files, shown in state dumps
//       t.Operation("Reverse", &Spinner::Reverse);
//   }
//
// Field types are read and written through Codec<T> (Codec.h): numbers, bools, strings, Vec2/Vec3, Color,
// registered enums, vectors, Ref<SceneObject>/Ref<Component type>, assets (shared_ptr of an asset type),
// EventList, and nested structs that have their own Reflect (REGISTER_STRUCT).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/InputValue.h"
#include "engine/data/Value.h"

namespace YAML {
class Node;
}

namespace engine {

class Component;
class JsonWriter;
class LoadContext;

struct FieldInfo {
    std::string name;
    bool readOnly = false;  ///< private state: dumped, never read from data
    std::type_index valueType = typeid(void);
    std::function<void*(void* owner)> address;
    std::function<void(void* owner, const YAML::Node& node, LoadContext& ctx)> read;
    std::function<void(const void* owner, JsonWriter& out)> write;
};

enum class ArgKind { None, Bool, Int, Float, String, Input };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* owner, const Value& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;
    /// Casts a Component* of this type (or derived) to the registered class's address.
    std::function<void*(Component*)> fromComponent;
    std::function<bool(const Component*)> isInstance;
    /// Copies a pristine instance's state onto one of this very type (empty when the type cannot be
    /// copied): how a spawned object is made fresh again for reuse.
    std::function<void(Component* to, const Component* from)> assign;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<std::type_index> bases;  ///< registered base classes whose fields and operations apply too

    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
};

class Reflection {
public:
    static TypeInfo& Add(TypeInfo info);
    /// By registered name ("PlayerController"); nullptr when unknown.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    /// The most derived registered type of a component instance.
    static const TypeInfo* Of(const Component* c);
    /// All fields including those of registered bases, base fields first.
    static std::vector<const FieldInfo*> AllFields(const TypeInfo& t);
    static const FieldInfo* FindFieldDeep(const TypeInfo& t, std::string_view name);
    static const OperationInfo* FindOperationDeep(const TypeInfo& t, std::string_view name);
    /// Calls an operation by name on a component; false when it has none of that name.
    static bool Call(Component* c, std::string_view operation, const Value& arg = {});
    static std::vector<const TypeInfo*> All();
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V> TypeBuilder& Field(std::string name, V T::*member) {
        Add(std::move(name), member, false);
        return *this;
    }
    template <class V> TypeBuilder& Private(std::string name, V T::*member) {
        Add(std::move(name), member, true);
        return *this;
    }

    TypeBuilder& Operation(std::string name, void (T::*m)()) {
        info_.operations.push_back(
            {std::move(name), ArgKind::None, [m](void* o, const Value&) { (static_cast<T*>(o)->*m)(); }});
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*m)(float)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::Float, [m](void* o, const Value& a) { (static_cast<T*>(o)->*m)(a.AsFloat()); }});
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*m)(int)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::Int, [m](void* o, const Value& a) { (static_cast<T*>(o)->*m)(a.AsInt()); }});
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*m)(bool)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::Bool, [m](void* o, const Value& a) { (static_cast<T*>(o)->*m)(a.AsBool()); }});
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*m)(const std::string&)) {
        info_.operations.push_back({std::move(name), ArgKind::String,
                                    [m](void* o, const Value& a) { (static_cast<T*>(o)->*m)(a.AsString()); }});
        return *this;
    }
    /// An input handler (OnJump(InputValue)); PlayerInput calls these by action name.
    TypeBuilder& Operation(std::string name, void (T::*m)(InputValue)) {
        info_.operations.push_back({std::move(name), ArgKind::Input, [m](void* o, const Value& a) {
                                        (static_cast<T*>(o)->*m)(InputValue{a.AsVec2()});
                                    }});
        return *this;
    }
    /// Fields and operations of a registered base class apply to this type too.
    template <class B> TypeBuilder& Base() {
        info_.bases.emplace_back(typeid(B));
        return *this;
    }

private:
    template <class V> void Add(std::string name, V T::*member, bool readOnly);
    TypeInfo& info_;
};

namespace detail {
template <class T> bool RegisterComponentType(const char* name);
template <class T> bool RegisterStructType(const char* name);
}  // namespace detail

}  // namespace engine

/// Inside a class: declares its Reflect function and lets the registry see private fields.
#define REFLECT_TYPE(T)                               \
public:                                               \
    static void Reflect(::engine::TypeBuilder<T>& t); \
                                                      \
private:

#define GC_CONCAT_INNER(a, b) a##b
#define GC_CONCAT(a, b) GC_CONCAT_INNER(a, b)
/// In the .cpp next to the class, inside its namespace: registers a component type by its name.
#define REGISTER_COMPONENT(T)                                                   \
    [[maybe_unused]] static const bool GC_CONCAT(gc_registered_, __COUNTER__) = \
        ::engine::detail::RegisterComponentType<T>(#T);
/// Registers a plain struct with a Reflect function (a nested serialisable value such as a stopwatch).
#define REGISTER_STRUCT(T)                                                      \
    [[maybe_unused]] static const bool GC_CONCAT(gc_registered_, __COUNTER__) = \
        ::engine::detail::RegisterStructType<T>(#T);

#include "engine/core/Component.h"
#include "engine/data/Codec.h"

namespace engine {

template <class T> template <class V> void TypeBuilder<T>::Add(std::string name, V T::*member, bool readOnly) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = readOnly;
    f.valueType = typeid(V);
    f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    f.read = [member](void* o, const YAML::Node& n, LoadContext& ctx) {
        Codec<V>::Read(n, static_cast<T*>(o)->*member, ctx);
    };
    f.write = [member](const void* o, JsonWriter& w) { Codec<V>::Write(w, static_cast<const T*>(o)->*member); };
    info_.fields.push_back(std::move(f));
}

namespace detail {
template <class T> bool RegisterComponentType(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.isComponent = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (std::is_copy_assignable_v<T>)
        info.assign = [](Component* to, const Component* from) {
            *dynamic_cast<T*>(to) = *dynamic_cast<const T*>(from);
        };
    RecordCallbacks(typeid(T), OverriddenCallbacks<T>());
    TypeInfo& stored = Reflection::Add(std::move(info));
    TypeBuilder<T> b(stored);
    T::Reflect(b);
    return true;
}
template <class T> bool RegisterStructType(const char* name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    TypeInfo& stored = Reflection::Add(std::move(info));
    TypeBuilder<T> b(stored);
    T::Reflect(b);
    return true;
}
}  // namespace detail

}  // namespace engine
