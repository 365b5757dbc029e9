#pragma once
// SceneObject: a named thing in a scene with a tag, a layer, an active flag, a transform, components and
// children. Objects are created only by the runtime (scene loads, Spawn) and owned by their parent or the
// scene; everything else holds a Ref<SceneObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Runtime;
struct SpawnGroup;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    std::string name;
    Transform transform{this};

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Layer index into the project's layer list (see Layers).
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activating runs Awake/OnEnable of the components that wake with it, in hierarchy order; deactivating
    /// runs OnDisable. Safe inside any callback; the walk in progress never visits what it adds.
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* root();
    /// "Root/Child/Leaf" from the scene root.
    std::string Path() const;
    /// Child by relative path "A/B"; nullptr when any step is missing.
    SceneObject* FindChild(std::string_view path) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The callback bits (kTriggerStayCallback...) of all its behaviours together: an object whose
    /// behaviours have none of a callback is skipped without looking at them.
    unsigned callbacks() const { return callbacks_; }

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    /// This object, then its parents, up to the root. Skips inactive objects unless includeInactive.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    /// This object and its descendants depth first in hierarchy order. Skips inactive ones unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    /// Adds a component of type T. On an object active in a running scene it wakes at once.
    template <class T, class... A> T* AddComponent(A&&... args);
    /// Adds an already constructed component (the data loader's path).
    Component* AddComponentInstance(std::unique_ptr<Component> c);

    bool keepAcrossScenes() const { return keepAcrossScenes_; }
    Runtime* runtime() const { return runtime_; }

    /// Asks that the runtime's object watcher (the physics layer) hear of every change of this object's
    /// transform or layer; stays on for the object's life.
    void Watch() { watched_ = true; }
    bool watched() const { return watched_; }
    /// Tells the watcher that the transform or layer changed (Transform calls it).
    void NotifyWatcher();

    // Used by Transform::SetParent and the runtime.
    void Reparent(SceneObject* newParent);
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject* child);
    SceneObject* AdoptChild(std::unique_ptr<SceneObject> child);

private:
    friend class Runtime;
    template <class T> static T* FindInChildren(const SceneObject* o, bool includeInactive);
    template <class T> static void CollectInChildren(const SceneObject* o, std::vector<T*>& out, bool includeInactive);
    void SetRuntimeRecursive(Runtime* rt);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool keepAcrossScenes_ = false;
    bool watched_ = false;
    unsigned callbacks_ = 0;
    SceneObject* parent_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The reusable spawn this object was built in (the runtime owns it), and its place in it.
    SpawnGroup* group_ = nullptr;
    int groupIndex_ = -1;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T> T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (!c->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* SceneObject::FindInChildren(const SceneObject* o, bool includeInactive) {
    if (!includeInactive && !o->activeSelf_) return nullptr;
    if (T* t = o->GetComponent<T>()) return t;
    for (auto& ch : o->children_)
        if (T* t = FindInChildren<T>(ch.get(), includeInactive)) return t;
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return FindInChildren<T>(this, includeInactive);
}

template <class T>
void SceneObject::CollectInChildren(const SceneObject* o, std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !o->activeSelf_) return;
    o->GetComponents<T>(out);
    for (auto& ch : o->children_) CollectInChildren<T>(ch.get(), out, includeInactive);
}

template <class T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectInChildren<T>(this, out, includeInactive);
}

template <class T, class... A> T* SceneObject::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AddComponentInstance(std::move(c));
    return raw;
}

}  // namespace engine
