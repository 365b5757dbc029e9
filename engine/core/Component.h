#pragma once
// Component and Behaviour, and the lifecycle the runtime drives.
//
// Lifecycle rules (tested in tests/engine/core/LifecycleTest.cpp):
//  1. Awake runs once, when the component's object is first active in the hierarchy: at scene load, Spawn,
//     AddComponent, or later SetActive(true) of it or a parent. A component of an inactive object sleeps.
//  2. OnEnable runs right after Awake when the component is enabled, and again whenever it becomes enabled
//     and active in the hierarchy; OnDisable when it stops being either. Activation cascades to children,
//     parents before children, components in the order they were added.
//  3. Start runs once, before the first FixedUpdate or Update of the behaviour, and only while it is
//     enabled and active. Everything woken in a frame has had Awake before any Start of those objects.
//  4. FixedUpdate, Update, LateUpdate and the physics callbacks go to started behaviours that are enabled
//     and active (only to those whose type overrides them). A walk over the behaviours never visits one
//     added during that walk.
//  5. Destroy(obj) stops every callback of the object's components at once (OnDisable runs then); OnDestroy
//     and the deletion happen at the end of the frame. A Ref to it stays valid until then.
//  6. Routines end when their behaviour is disabled, deactivated or destroyed.
//  7. Every callback runs inside the guard: an exception is logged with the object path, the frame goes on.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

/// The per-step and physics callbacks a behaviour type overrides; the runtime and the physics only call
/// those, so a type that keeps the empty defaults costs nothing per step.
enum CallbackBit : unsigned {
    kFixedUpdateCallback = 1u << 0,
    kUpdateCallback = 1u << 1,
    kLateUpdateCallback = 1u << 2,
    kTriggerEnterCallback = 1u << 3,
    kTriggerStayCallback = 1u << 4,
    kTriggerExitCallback = 1u << 5,
    kCollisionEnterCallback = 1u << 6,
    kCollisionExitCallback = 1u << 7,
    kAllCallbacks = 0xffu,
};

/// Records which callbacks a component type overrides (the reflection registry does, for every
/// registered type). Types never recorded count as overriding all of them.
void RecordCallbacks(std::type_index type, unsigned callbacks);
unsigned CallbacksOf(std::type_index type);

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    /// The runtime the component's object lives in (throws MissingObject when it is not in a scene).
    Runtime& runtime() const;

    /// The user flag; the component runs while enabled and its object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Walked every frame by the runtime (behaviours only).
    virtual bool IsBehaviour() const { return false; }
    /// The callback bits (kFixedUpdateCallback...) its type overrides; 0 for what is not a behaviour.
    unsigned callbacks() const { return callbacks_; }
    /// False while a system still holds on to it after its OnDestroy (a collider whose release waits): its
    /// spawned object is then deleted rather than kept for the next spawn.
    virtual bool ReadyForReuse() const { return true; }

protected:
    // State only (the enabled flag and a derived type's members); where it sits and its lifecycle stay.
    Component& operator=(const Component& from) {
        if (this != &from) enabled_ = from.enabled_;
        return *this;
    }
    bool startedFlag() const { return started_; }

private:
    friend class Runtime;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    unsigned callbacks_ = 0;  // of its dynamic type, set when the runtime registers a behaviour
};

class Behaviour : public Component {
public:
    ~Behaviour() override;
    bool IsBehaviour() const final { return true; }

    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    /// Physics callbacks run after the physics step, never inside it. Spawning, destroying, enabling and
    /// re-layering inside them is safe and takes effect after the dispatch.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    /// Starts a routine; it runs to its first wait at once. Not started when the behaviour is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    /// True while a routine this or another behaviour started has neither ended nor been stopped.
    bool IsRoutineRunning(RoutineId id) const;
    bool started() const;
};

/// The callbacks T overrides, found at compile time: a member named through T has Behaviour's own
/// member type only while no class between them declares it.
template <class T> constexpr unsigned OverriddenCallbacks() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        unsigned m = 0;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kFixedUpdateCallback;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kUpdateCallback;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kLateUpdateCallback;
        using OnCollider = void (Behaviour::*)(Collider&);
        using OnCollision = void (Behaviour::*)(const Collision&);
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), OnCollider>) m |= kTriggerEnterCallback;
        if (!std::is_same_v<decltype(&T::OnTriggerStay), OnCollider>) m |= kTriggerStayCallback;
        if (!std::is_same_v<decltype(&T::OnTriggerExit), OnCollider>) m |= kTriggerExitCallback;
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>) m |= kCollisionEnterCallback;
        if (!std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>) m |= kCollisionExitCallback;
        return m;
    }
}

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool i) const { return object_->GetComponentInParent<T>(i); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return object_->GetComponentInChildren<T>(i); }
}  // namespace engine
