/*
 * Implements the object tree: each object owns its children and components through unique_ptr and
 * points back to its parent without owning it. Moving an object passes that ownership from
 * ReleaseChild or the runtime's root list to AdoptChild or back to the root list. Changes to
 * layer, active state, components and parent are stored first and then reported to the runtime, if
 * the object has one.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}
SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayer: layer " + std::to_string(layer) + " out of range on " + Path());
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    NotifyWatcher();
}

void SceneObject::NotifyWatcher() {
    if (watched_ && runtime_) runtime_->ObjectChanged(*this);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag flips, since the runtime is handed the old state. Under an
    // inactive parent it is false, and stays false whatever this flag becomes.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (runtime_) runtime_->OnObjectActiveChanged(this, was);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string SceneObject::Path() const {
    std::string p = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

// For "A/B" the first pass matches "A" and cuts the path to "B"; the second finds no slash and
// stops there. An empty path returns this object. Only the first live sibling of a name is
// followed, so a later namesake holding the rest of the path is not tried.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->IsDestroying() && ch->name == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

Component* SceneObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    // Told last, so the component already has its object and is in the list when the runtime
    // handles it.
    if (runtime_) runtime_->OnComponentAdded(raw);
    return raw;
}

void SceneObject::SetRuntimeRecursive(Runtime* rt) {
    runtime_ = rt;
    for (auto& ch : children_) ch->SetRuntimeRecursive(rt);
}

std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

SceneObject* SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    // ReleaseChild leaves runtime_ set, so a move within one runtime skips this walk over the
    // subtree.
    if (child->runtime_ != runtime_) child->SetRuntimeRecursive(runtime_);
    children_.push_back(std::move(child));
    return children_.back().get();
}

void SceneObject::Reparent(SceneObject* newParent) {
    if (newParent == parent_) return;
    // Walking up from the new parent also rejects the object itself; a cycle would make the parent
    // loops endless.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant");
            return;
        }
    bool was = activeInHierarchy();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->ReleaseChild(this);
    } else if (runtime_) {
        self = runtime_->DetachRoot(this);
    }
    if (!self) {
        Log::Error("SetParent: " + Path() + " is not attached to a scene");
        return;
    }
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else if (runtime_) {
        runtime_->AttachRoot(std::move(self));
    }
    // The object's own flag is unchanged, but its new ancestors may alter whether it is active in
    // the hierarchy.
    if (runtime_) runtime_->OnObjectActiveChanged(this, was);
}

}  // namespace engine
