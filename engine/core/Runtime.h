#pragma once
// Runtime: the host that owns the scene's objects and runs the frame. One frame, in order:
//  1. systems' BeginFrame (devices, input actions)
//  2. fixed steps, as many as the accumulated time needs (at most 5): pending Starts, FixedUpdate walk,
//     routines waiting for a fixed step, systems' FixedStep (physics step and its callbacks)
//  3. pending Starts, Update walk
//  4. routines waiting for a frame, for seconds, or for a condition
//  5. systems' AfterUpdate (animation)
//  6. LateUpdate walk; systems' LateFrame (camera), BeforeRender, Render
//  7. end-of-frame routines; delayed and queued destruction; a pending scene change
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Recorder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScratchLists.h"
#include "engine/core/Time.h"

namespace engine {

class Runtime;
struct SpawnGroup;

/// A piece of the engine that takes part in the frame (physics, input, audio, render, animation...).
/// Systems are created for every Runtime from factories registered with RegisterSystem.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void AfterUpdate() {}
    virtual void LateFrame() {}
    virtual void BeforeRender() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    /// The old scene's objects are about to be destroyed.
    virtual void OnSceneUnloading() {}
    /// The new scene's objects are awake (before the sceneLoaded event).
    virtual void OnSceneLoaded() {}
    /// A watched object's transform or layer changed (only for the runtime's object watcher).
    virtual void OnObjectChanged(SceneObject& obj) { (void)obj; }
    /// Sort key: systems run in ascending order within each phase.
    virtual int Order() const { return 0; }
    Runtime& runtime() const { return *runtime_; }

private:
    friend class Runtime;
    Runtime* runtime_ = nullptr;
};

struct RuntimeOptions {
    bool headless = true;
    int screenWidth = 1280;
    int screenHeight = 720;
    unsigned seed = 0;  ///< every scene load restarts the random stream from it
    bool touch = false;
};

using SystemFactory = std::function<std::unique_ptr<System>(Runtime&)>;
/// Registers a system factory; call from a static initializer next to the system's definition.
bool RegisterSystem(SystemFactory factory);

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime gameplay code talks to (the one most recently constructed and alive).
    static Runtime& Current();
    static Runtime* CurrentOrNull();
    const RuntimeOptions& options() const { return options_; }

    // ---- frames ----
    /// Runs one frame that advanced by dt seconds of real time (scaled by the clock's timeScale for game time).
    void Frame(float dt);
    /// Runs exactly one fixed step outside the frame order (tests use it).
    void FixedStepOnce();
    /// This runtime's clocks (Time reads the running runtime's); the frame writes them, and only the time
    /// scale and the fixed step are anyone else's to set.
    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    /// What this runtime played, fired and loaded, while its `recording` is on.
    Recorder& recorder() { return recorder_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // ---- objects ----
    /// Creates an empty root object in the current scene and wakes it.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Takes a built tree (from the data layer), attaches it and wakes it if active.
    SceneObject* Instantiate(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
    /// Destroys an object (and its children) or a component, now or after `delay` seconds of game time.
    void Destroy(Object* target, float delay = 0);
    /// Keeps a root object (or the root of the given object) alive across scene loads.
    void KeepAcrossScenes(SceneObject* obj);

    // ---- reuse of spawned objects ----
    /// Copies a pristine component's state onto a live one of the same type (the data layer installs it).
    using StateCopier = void (*)(Component& to, const Component& from);
    static void SetStateCopier(StateCopier copier);
    /// Marks a freshly built spawned tree, not yet instantiated, for reuse under `key`. Once every object of
    /// it was destroyed (together, or piece by piece after some were set loose), after their OnDestroy, the
    /// pieces are put back together, take the state of `pristine` (a twin built from the same data, its
    /// references pointing into `tree`) and wait for TakeReusable. They are deleted as usual instead when
    /// the shape changed, a component is still held by a system, or anything outside still refers to one;
    /// the key is then refused from then on (ReuseRefused).
    void MarkReusable(SceneObject& tree, uint64_t key, std::unique_ptr<SceneObject> pristine);
    /// Keeps a freshly built tree, never woken, ready for the first TakeReusable of `key` (a template's first
    /// object built ahead, at a scene's load), and for reuse after it as MarkReusable does. Dropped when it
    /// cannot be kept so.
    void KeepReady(std::unique_ptr<SceneObject> tree, uint64_t key, std::unique_ptr<SceneObject> pristine);
    /// A tree of `key` waits for a spawn.
    bool HasReusable(uint64_t key) const;
    /// A destroyed tree of `key` made fresh again (detached, never woken), or nullptr.
    std::unique_ptr<SceneObject> TakeReusable(uint64_t key);
    bool ReuseRefused(uint64_t key) const;
    /// Trees waiting for reuse.
    size_t reusableCount() const;

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// Visits every object, depth first in hierarchy order (scene roots, then kept objects).
    void ForEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = true) const;
    /// First object with this tag that is active in the hierarchy.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// First active object with this name.
    SceneObject* FindByName(std::string_view name, bool includeInactive = false) const;
    /// Object by path "Root/Child"; nullptr when missing.
    SceneObject* FindByPath(std::string_view path) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    // ---- systems ----
    template <class T> T* GetSystem() const;
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // ---- scene ----
    struct SceneInfo {
        std::string name;
        std::string path;  ///< file the scene came from
        int buildIndex = -1;
    };
    const SceneInfo& activeScene() const { return scene_; }
    /// Replaces the scene at the end of the frame with the one `build` makes. The builder returns the root
    /// trees or throws; a failure logs an error and keeps the current scene.
    using SceneBuilder = std::function<std::vector<std::unique_ptr<SceneObject>>()>;
    void RequestSceneChange(SceneInfo info, SceneBuilder build);
    /// Runs a pending scene change now (start-up and tests).
    void ApplyPendingSceneChange();
    bool sceneChangePending() const { return static_cast<bool>(pendingBuild_); }
    /// Scene changes completed by this runtime.
    int sceneLoadCount() const { return sceneLoadCount_; }
    /// Raised after a scene's objects woke, with the scene's info.
    Event<const SceneInfo&> sceneLoaded;
    /// Raised when a requested scene could not be built (the current scene stays), with the reason.
    Event<const SceneInfo&, const std::string&> sceneLoadFailed;

    // ---- used by components ----
    void OnComponentAdded(Component* c);
    void SetComponentEnabled(Component* c, bool enabled);
    void OnObjectActiveChanged(SceneObject* obj, bool wasActiveInHierarchy);
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, RoutineId id);
    void StopAllRoutines(Behaviour* owner);
    int runningRoutineCount() const;
    /// True while the routine of that id (on any behaviour) has neither ended nor been stopped.
    bool IsRoutineRunning(RoutineId id) const;
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* root);
    void AttachRoot(std::unique_ptr<SceneObject> root);
    /// "Path:Type" of a component, for log lines.
    static std::string Describe(const Component* c);
    /// Raised at the start of every fixed step, before FixedUpdate (the fixture's hook).
    Event<> fixedStepStarted;
    /// The system told of changes to watched objects (SceneObject::Watch); one at most.
    void SetObjectWatcher(System* watcher) { objectWatcher_ = watcher; }
    void ObjectChanged(SceneObject& obj) {
        if (objectWatcher_) objectWatcher_->OnObjectChanged(obj);
    }

private:
    struct RoutineSlot {
        Behaviour* owner;
        unsigned id;
        Routine routine;
        bool stopped = false;
        bool running = false;
    };
    void Wake(SceneObject* obj);
    void RegisterTree(SceneObject* root);
    void CollectWakeOrder(SceneObject* obj, std::vector<Ref<Component>>& out);
    void CollectEnabled(SceneObject* obj, std::vector<Ref<Component>>& out);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunPendingStarts();
    void ResumeRoutines(WaitKind phase);
    void ResumeSlot(RoutineSlot& s);
    void DoFixedStep();
    void ProcessDestroyQueue();
    void DestroyNow(Object* target);
    void DisableTree(SceneObject* obj);
    void DestroyTreeCallbacks(SceneObject* obj);
    void UnregisterTree(SceneObject* obj);
    void UnregisterComponent(Component* c);
    void ParkForReuse(std::unique_ptr<SceneObject> piece);
    void FinishParkedGroups();
    enum class Freshness { Fresh, Held, Unfit, Full };  // Held: still referred to from outside
    Freshness MakeFresh(SpawnGroup& g);
    void DropGroup(SpawnGroup& g, bool unfit, bool strike);
    void DropAllGroups();
    std::vector<std::unique_ptr<SpawnGroup>> groups_;
    std::vector<SpawnGroup*> parkedGroups_;  // touched by this frame's destruction
    std::vector<uint64_t> refusedKeys_;
    std::unordered_map<uint64_t, int> strikes_;
    ScratchLists<std::pair<SceneObject*, const SceneObject*>> pairLists_;
    /// A walk list: the behaviours whose type overrides one per-step callback, in the order they joined.
    struct WalkList {
        unsigned callback = 0;
        std::vector<Behaviour*> items;  // null where removed during a walk
    };
    template <class F> void Walk(WalkList& list, F&& f);
    void AddToWalks(Behaviour* b);

    RuntimeOptions options_;
    Runtime* previous_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemByType_;
    System* objectWatcher_ = nullptr;
    WalkList fixedWalk_{kFixedUpdateCallback, {}};
    WalkList updateWalk_{kUpdateCallback, {}};
    WalkList lateWalk_{kLateUpdateCallback, {}};
    std::vector<Behaviour*> pendingStart_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<std::unique_ptr<RoutineSlot>> spareSlots_;  // ended routines' slots, for the next to start
    unsigned nextRoutineId_ = 1;
    int walking_ = 0;
    struct Doomed {
        Ref<Object> target;
        float at;
    };
    std::vector<Doomed> delayedDestroy_;
    std::vector<Ref<Object>> destroyQueue_;
    // Reused lists, so steady play (waking, destroying, starting) allocates nothing.
    ScratchLists<Ref<Component>> componentLists_;
    mutable ScratchLists<SceneObject*> objectLists_;  // lookups walk with them too
    ScratchLists<Behaviour*> startBatches_;
    ScratchLists<Ref<Object>> destroyBatches_;
    ScratchLists<Doomed> dueLists_;
    SceneInfo scene_;
    SceneInfo pendingInfo_;
    SceneBuilder pendingBuild_;
    int sceneLoadCount_ = 0;
    bool quit_ = false;
    FrameClock clock_;
    // The clocks summed in double, so hours of play do not lose whole steps to float rounding.
    double exactTime_ = 0, exactFixedTime_ = 0, exactUnscaledTime_ = 0;
    Recorder recorder_;
};

template <class T> T* Runtime::GetSystem() const {
    // Casts ask for their system every call: a scan of the few systems beats hashing the type's name.
    // Within one binary a type's name string is one object, so comparing its address is enough here.
    for (const auto& s : systems_) {
        const System& system = *s;
        if (typeid(system).name() == typeid(T).name()) return static_cast<T*>(s.get());
    }
    auto it = systemByType_.find(std::type_index(typeid(T)));
    return it == systemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T> T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (auto& r : roots_)
        if (!r->IsDestroying())
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void Runtime::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (auto& r : roots_)
        if (!r->IsDestroying()) r->GetComponentsInChildren<T>(out, includeInactive);
}

// Shorthands for gameplay code, acting on Runtime::Current().
void Destroy(Object* target, float delay = 0);
inline void Destroy(SceneObject& obj, float delay = 0) { Destroy(&obj, delay); }
void KeepAcrossScenes(SceneObject* obj);
SceneObject* FindWithTag(std::string_view tag);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
/// The running runtime's system of type T; nullptr when no runtime runs or it has none. The way to a system
/// (with a runtime at hand, its own GetSystem<T>() says the same).
template <class T> T* GetSystem() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetSystem<T>() : nullptr;
}

}  // namespace engine
