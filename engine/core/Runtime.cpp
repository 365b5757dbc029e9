/*
 * Drives the running game: a runtime owns the trees of scene objects, the systems and the started
 * routines, and moves them all forward one frame at a time. Frame runs due fixed steps, pending
 * Starts, updates, routines and system phases, and only then frees what was destroyed and applies
 * a requested scene change. Callbacks may create, disable or destroy things at nearly any point,
 * so destruction comes in two stages: DestroyNow marks and unregisters, ProcessDestroyQueue later
 * calls OnDestroy and releases the memory. The walk lists, start list and routine list are built
 * to be changed while they are being run.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Assert.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Recorder.h"
#include "engine/core/SpawnGroup.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// The innermost living runtime. Each constructor saves the one before it and its destructor puts
// that back, so runtimes must end in the reverse order of their creation.
Runtime* g_current = nullptr;
// A function-local static is built on first use, so a system can register from another source
// file's static initialiser, whatever order those run in.
std::vector<SystemFactory>& Factories() {
    static std::vector<SystemFactory> f;
    return f;
}
// Bounds both the frame time that is simulated and the number of steps Frame runs to catch up.
constexpr int kMaxFixedStepsPerFrame = 5;
// A starting stock, not a limit: StartRoutine allocates another slot when the spares run out.
constexpr int kReadyRoutineSlots = 64;

// Falls back to the raw name when it cannot be demangled. The demangled buffer comes from malloc,
// hence free, which accepts null.
std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : name;
    std::free(d);
    return out;
}

}  // namespace

// Only runtimes constructed after this call get the system, since the factories run in the
// constructor.
bool RegisterSystem(SystemFactory factory) {
    Factories().push_back(std::move(factory));
    return true;
}

std::string DescribeComponent(const Component* c) { return Runtime::Describe(c); }

// Uses the dynamic type and drops its namespaces, so a component of type game::Door on the object
// at path Level/Gate reads "Level/Gate:Door". A component that is not null must already have its
// object set.
std::string Runtime::Describe(const Component* c) {
    if (!c) return "<null>";
    std::string type = Demangle(typeid(*c).name());
    if (auto p = type.rfind("::"); p != std::string::npos) type = type.substr(p + 2);
    return c->object_->Path() + ":" + type;
}

// Becomes the current runtime before any factory runs, so a system may already call
// Runtime::Current() while it is being made.
Runtime::Runtime(RuntimeOptions options) : options_(options) {
    previous_ = g_current;
    g_current = this;
    Time::running_ = &clock_;
    clock_.fixedDeltaTime = ProjectSettings::instance().fixedDeltaTime;  // project.yaml's step, not the default
    // Room for the routines a busy scene runs at once, made now rather than when play first needs them.
    routines_.reserve(kReadyRoutineSlots);
    spareSlots_.reserve(kReadyRoutineSlots);
    for (int i = 0; i < kReadyRoutineSlots; ++i)
        spareSlots_.push_back(std::make_unique<RoutineSlot>(RoutineSlot{nullptr, 0, Routine{}}));
    for (auto& f : Factories()) {
        auto sys = f(*this);
        // A factory may return null to leave its system out of this runtime.
        if (!sys) continue;
        sys->runtime_ = this;
        System& made = *sys;
        systemByType_[std::type_index(typeid(made))] = sys.get();
        systems_.push_back(std::move(sys));
    }
    // Stable, so systems of equal Order keep the order in which they were registered. Every phase
    // in Frame goes through them in this order.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

// Takes things down from the users to the used: routines first, then the objects with their
// OnDisable and OnDestroy while the systems still exist, then the reuse groups, and the systems
// last. The runtime stays current until all of that is done.
Runtime::~Runtime() {
    GATECRASH_ASSERT(walking_ == 0, "runtime destroyed inside a behaviour walk");
    routines_.clear();
    for (auto& r : roots_) DestroyNow(r.get());
    ProcessDestroyQueue();
    DropAllGroups();
    roots_.clear();
    // The callbacks run above may have started routines since the first clear.
    routines_.clear();
    spareSlots_.clear();
    objectWatcher_ = nullptr;
    systems_.clear();
    g_current = previous_;
    Time::running_ = previous_ ? &previous_->clock_ : &Time::kStopped;
}

// Throws when no runtime exists; callers that can do without one use CurrentOrNull.
Runtime& Runtime::Current() {
    if (!g_current) throw MissingObject("no engine runtime is running");
    return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

// Does nothing without a runtime. A negative scale is stored as given, but Frame counts it as 0.
void Time::SetTimeScale(float scale) {
    if (g_current) g_current->clock().timeScale = scale;
}

// ---------------------------------------------------------------- frame

void Runtime::Frame(float dt) {
    ++clock_.frameCount;
    if (dt < 0) dt = 0;
    // Running totals are kept apart from the clock, whose floats are set from them anew rather
    // than added to, so rounding does not pile up there.
    exactUnscaledTime_ += dt;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime = static_cast<float>(exactUnscaledTime_);
    // The cap applies before the time scale and to game time only. With a fixed step of 0.02 it is
    // 0.1, so a hitch of 0.5 s at scale 1 moves game time by 0.1 and unscaled time by the full
    // 0.5.
    float maxDelta = clock_.fixedDeltaTime * kMaxFixedStepsPerFrame;
    float scaled = std::min(dt, maxDelta) * std::max(0.f, clock_.timeScale);
    exactTime_ += scaled;

    for (auto& s : systems_) Guard::Run("system BeginFrame", [&] { s->BeginFrame(); });

    int steps = 0;
    // Whole steps are run and the rest carries over: from zero, 0.05 s with a step of 0.02 gives
    // two steps and leaves 0.01 for the next frame. The small tolerance lets a step run when
    // rounding leaves the sum a hair short.
    while (exactFixedTime_ + clock_.fixedDeltaTime <= exactTime_ + 1e-7 && steps < kMaxFixedStepsPerFrame) {
        exactFixedTime_ += clock_.fixedDeltaTime;
        DoFixedStep();
        ++steps;
    }
    // Still behind after the most steps allowed, which a time scale above 1 can cause: at scale 2
    // a 0.1 s frame is worth ten steps of 0.02, five run, and the other 0.1 s is dropped here so
    // that the debt does not grow from frame to frame.
    if (steps == kMaxFixedStepsPerFrame && exactFixedTime_ + clock_.fixedDeltaTime <= exactTime_)
        exactFixedTime_ = exactTime_;

    // The fixed steps left their own time and delta in the clock, so the frame's values go in only
    // now, before Update reads them.
    clock_.time = static_cast<float>(exactTime_);
    clock_.deltaTime = scaled;
    // Walk skips behaviours that have not started, so those woken since the last start pass must
    // start here to get this frame's Update.
    RunPendingStarts();
    Walk(updateWalk_, [](Behaviour* b) { b->Update(); });
    ResumeRoutines(WaitKind::Frame);
    for (auto& s : systems_) Guard::Run("system AfterUpdate", [&] { s->AfterUpdate(); });
    Walk(lateWalk_, [](Behaviour* b) { b->LateUpdate(); });
    for (auto& s : systems_) Guard::Run("system LateFrame", [&] { s->LateFrame(); });
    for (auto& s : systems_) Guard::Run("system BeforeRender", [&] { s->BeforeRender(); });
    for (auto& s : systems_) Guard::Run("system Render", [&] { s->Render(); });
    ResumeRoutines(WaitKind::EndOfFrame);
    for (auto& s : systems_) Guard::Run("system EndFrame", [&] { s->EndFrame(); });
    // Late in the frame on purpose: whatever was destroyed during the phases above stays in memory
    // until here, so pointers held by walks and batches remain valid.
    ProcessDestroyQueue();
    ApplyPendingSceneChange();
}

void Runtime::FixedStepOnce() {
    exactFixedTime_ += clock_.fixedDeltaTime;
    // Game time is pulled up to the fixed time, never back, so the next Frame does not find the
    // fixed clock ahead of it.
    if (exactTime_ < exactFixedTime_) exactTime_ = exactFixedTime_;
    DoFixedStep();
    clock_.time = static_cast<float>(exactTime_);
}

// Expects exactFixedTime_ to be advanced already by the caller. During the step the plain time and
// deltaTime hold fixed values too, so code shared by Update and FixedUpdate reads the right ones.
// Routines resume after the FixedUpdate walk and before the systems step.
void Runtime::DoFixedStep() {
    ++clock_.fixedStepCount;
    clock_.fixedTime = static_cast<float>(exactFixedTime_);
    clock_.time = clock_.fixedTime;
    clock_.deltaTime = clock_.fixedDeltaTime;
    clock_.inFixedStep = true;
    fixedStepStarted.Invoke();
    RunPendingStarts();
    Walk(fixedWalk_, [](Behaviour* b) { b->FixedUpdate(); });
    ResumeRoutines(WaitKind::FixedStep);
    for (auto& s : systems_) Guard::Run("system FixedStep", [&] { s->FixedStep(); });
    clock_.inFixedStep = false;
}

// Calls f on every started, active behaviour of the list. One that throws is logged and the walk
// goes on with the next.
template <class F> void Runtime::Walk(WalkList& list, F&& f) {
    ++walking_;
    // The count is taken once, so behaviours added during the walk wait for the next one.
    // Indexing, unlike iterators, survives the list growing meanwhile.
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.items[i];
        if (!b || !b->isActiveAndEnabled() || !b->started()) continue;
        try {
            f(b);
        } catch (const std::exception& e) {
            Log::Error(Describe(b) + ": " + e.what());
        } catch (...) {
            Log::Error(Describe(b) + ": unknown exception");
        }
    }
    GATECRASH_ASSERT(walking_ > 0, "behaviour walk ended more often than it began");
    // Walks can nest, and entries removed during one are only nulled. The gaps are closed when the
    // outermost walk ends, in all three lists, since a callback in one walk can destroy a
    // behaviour listed in the others.
    if (--walking_ == 0)
        for (WalkList* w : {&fixedWalk_, &updateWalk_, &lateWalk_}) std::erase(w->items, nullptr);
}

void Runtime::AddToWalks(Behaviour* b) {
    // The mask comes from the dynamic type and is kept on the behaviour; UnregisterComponent
    // relies on it to know which lists to search.
    b->callbacks_ = CallbacksOf(typeid(*b));
    b->object_->callbacks_ |= b->callbacks_;
    for (WalkList* w : {&fixedWalk_, &updateWalk_, &lateWalk_})
        if (b->callbacks_ & w->callback) w->items.push_back(b);
}

void Runtime::RunPendingStarts() {
    // Repeats until nothing is left, so a behaviour woken by another's Start is started in this
    // same call.
    while (!pendingStart_.empty()) {
        // The swap leaves the lease's empty list, capacity and all, to collect what these Starts wake.
        auto batch = startBatches_.Take();
        batch->swap(pendingStart_);
        for (Behaviour* b : *batch) {
            GATECRASH_ASSERT(b != nullptr, "a destroyed behaviour left in the start list");
            // One disabled before its turn is dropped here and queued again by EnableComponent
            // when it is next enabled. Being disabled and enabled again before starting can also
            // queue it twice; started_ makes the second entry harmless.
            if (!b->isActiveAndEnabled() || b->started_) continue;
            b->started_ = true;
            Guard::RunFor(b, [&] { b->Start(); });
        }
    }
}

// ---------------------------------------------------------------- lifecycle

void Runtime::CollectWakeOrder(SceneObject* obj, std::vector<Ref<Component>>& out) {
    // Lists components parent first, then children in order. An inactive object hides its whole
    // subtree, which is woken when that object is activated.
    if (!obj->activeSelf_ || obj->IsDestroying()) return;
    for (auto& c : obj->components_) out.emplace_back(c.get());
    for (auto& ch : obj->children_) CollectWakeOrder(ch.get(), out);
}

void Runtime::Wake(SceneObject* obj) {
    // Refs guard against a callback destroying a component later in the list.
    auto lease = componentLists_.Take();
    auto& refs = *lease;
    CollectWakeOrder(obj, refs);
    for (size_t i = 0; i < refs.size(); ++i) {
        Component* c = refs[i].get();
        // Checked anew for each component, because the callbacks of those before it may have
        // destroyed it or switched its object off.
        if (!c || c->IsDestroying() || !c->object_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard::RunFor(c, [&] { c->Awake(); });
        }
        // Awake itself may have disabled the component, or enabled it through a nested call, so
        // nothing checked before it still counts. A disabled component gets Awake but no OnEnable
        // yet.
        if (c->enabled_ && !c->enableNotified_ && !c->IsDestroying() && c->object_->activeInHierarchy())
            EnableComponent(c);
    }
}

void Runtime::EnableComponent(Component* c) {
    GATECRASH_ASSERT(!c->enableNotified_ && !c->IsDestroying(), "OnEnable twice, or on a destroyed component");
    // Set before the callback, so that an OnEnable which disables its own component gets a
    // matching OnDisable.
    c->enableNotified_ = true;
    if (c->IsBehaviour() && !c->started_) pendingStart_.push_back(static_cast<Behaviour*>(c));
    Guard::RunFor(c, [&] { c->OnEnable(); });
}

void Runtime::DisableComponent(Component* c) {
    GATECRASH_ASSERT(c->enableNotified_, "OnDisable without an OnEnable before it");
    c->enableNotified_ = false;
    // Routines end with the enabled state and do not resume on enabling again; they are stopped
    // before OnDisable runs.
    if (c->IsBehaviour()) StopAllRoutines(static_cast<Behaviour*>(c));
    Guard::RunFor(c, [&] { c->OnDisable(); });
}

void Runtime::OnComponentAdded(Component* c) {
    // Listed even while its object is inactive, as Walk filters by state on every pass.
    if (c->IsBehaviour()) AddToWalks(static_cast<Behaviour*>(c));
    if (!c->object_->activeInHierarchy()) return;
    // Awake may destroy the component, so it is used afterwards only if this reference still
    // holds.
    Ref<Component> r(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard::RunFor(c, [&] { c->Awake(); });
    }
    if (r && c->enabled_ && !c->enableNotified_ && !c->IsDestroying() && c->object_->activeInHierarchy())
        EnableComponent(c);
}

void Runtime::SetComponentEnabled(Component* c, bool e) {
    if (c->enabled_ == e) return;
    c->enabled_ = e;
    // Before Awake only the flag changes; Wake reads it later and decides on OnEnable then.
    if (c->IsDestroying() || !c->awoken_) return;
    if (e && !c->enableNotified_ && c->object_->activeInHierarchy()) EnableComponent(c);
    else if (!e && c->enableNotified_) DisableComponent(c);
}

void Runtime::OnObjectActiveChanged(SceneObject* obj, bool was) {
    bool now = obj->activeInHierarchy();
    // Compares the state in the whole hierarchy, where was is the value before the change:
    // switching an object on under an inactive parent changes nothing and calls nothing.
    if (was == now || obj->IsDestroying()) return;
    if (now) {
        Wake(obj);
    } else {
        DisableTree(obj);
    }
}

void Runtime::CollectEnabled(SceneObject* obj, std::vector<Ref<Component>>& out) {
    // Goes by enableNotified_ and not by active state, since the tree may already be switched off
    // when this runs.
    for (auto& c : obj->components_)
        if (c->enableNotified_) out.emplace_back(c.get());
    for (auto& ch : obj->children_) CollectEnabled(ch.get(), out);
}

void Runtime::DisableTree(SceneObject* obj) {
    auto lease = componentLists_.Take();
    auto& list = *lease;
    CollectEnabled(obj, list);
    // An earlier OnDisable may have disabled or removed a later entry, so each is checked again.
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i].get(); c && c->enableNotified_) DisableComponent(c);
}

// ---------------------------------------------------------------- objects

SceneObject* Runtime::CreateObject(std::string name, SceneObject* parent) {
    return Instantiate(std::make_unique<SceneObject>(std::move(name)), parent);
}

// Passes ownership to the caller, or returns null when the object is not a root here. The other
// roots keep their order.
std::unique_ptr<SceneObject> Runtime::DetachRoot(SceneObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

// Only links the tree in; registering and waking it are left to the caller.
void Runtime::AttachRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    if (root->runtime_ != this) root->SetRuntimeRecursive(this);
    roots_.push_back(std::move(root));
}

SceneObject* Runtime::Instantiate(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
    if (!tree) return nullptr;
    SceneObject* raw = tree.get();
    tree->SetRuntimeRecursive(this);
    if (parent) parent->AdoptChild(std::move(tree));
    else AttachRoot(std::move(tree));
    // Linked and registered before waking, so Awake sees the finished hierarchy. The returned
    // object may already be marked for destruction if one of its own callbacks destroyed it.
    RegisterTree(raw);
    if (raw->activeInHierarchy()) Wake(raw);
    return raw;
}

void Runtime::RegisterTree(SceneObject* root) {
    auto lease = objectLists_.Take();
    auto& stack = *lease;
    stack.push_back(root);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            c->object_ = o;
            if (c->IsBehaviour()) AddToWalks(static_cast<Behaviour*>(c.get()));
        }
        // Pushed in reverse so the first child is popped first: a root A with children B and C
        // registers as A, B, C, which is also the order their updates run in.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

void Runtime::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroying()) return;
    if (delay > 0) {
        // The delay counts scaled game time, so it stands still at time scale 0. Until it is due
        // the object lives on as usual, and the Ref copes with it being destroyed sooner by other
        // means.
        delayedDestroy_.push_back({Ref<Object>(target), static_cast<float>(exactTime_) + delay});
        return;
    }
    DestroyNow(target);
}

void Runtime::DestroyNow(Object* target) {
    if (!target || target->IsDestroying()) return;
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
        // OnDisable runs first, before anything in the tree is marked. After that the whole tree
        // is marked, so a later Destroy on any part of it returns early.
        DisableTree(obj);
        auto lease = objectLists_.Take();
        auto& stack = *lease;
        stack.push_back(obj);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->destroying_ = true;
            for (auto& c : o->components_) {
                c->destroying_ = true;
                UnregisterComponent(c.get());
            }
            for (auto& ch : o->children_) stack.push_back(ch.get());
        }
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->enableNotified_) DisableComponent(c);
        c->destroying_ = true;
        UnregisterComponent(c);
    }
    // Only queued; OnDestroy and the release of memory follow in ProcessDestroyQueue.
    destroyQueue_.emplace_back(target);
}

void Runtime::UnregisterComponent(Component* c) {
    if (!c->IsBehaviour()) return;
    auto* b = static_cast<Behaviour*>(c);
    StopAllRoutines(b);
    // Its Start must not run any more, and the list must not keep a pointer that will soon dangle.
    std::erase(pendingStart_, b);
    for (WalkList* w : {&fixedWalk_, &updateWalk_, &lateWalk_}) {
        if (!(b->callbacks_ & w->callback)) continue;
        auto it = std::find(w->items.begin(), w->items.end(), b);
        if (it == w->items.end()) continue;
        // Erasing would shift the entries under a running walk and make it skip one, so the slot
        // is nulled and Walk closes the gap later.
        if (walking_) *it = nullptr;
        else w->items.erase(it);
    }
}

void Runtime::DestroyTreeCallbacks(SceneObject* obj) {
    // A component that never had Awake gets no OnDestroy either.
    for (auto& c : obj->components_)
        if (c->awoken_) Guard::RunFor(c.get(), [&] { c->OnDestroy(); });
    for (auto& ch : obj->children_) DestroyTreeCallbacks(ch.get());
}

void Runtime::ProcessDestroyQueue() {
    if (!delayedDestroy_.empty()) {
        // Due entries are gathered first and destroyed after the erase, because OnDisable may call
        // Destroy with a delay and so grow the very list being filtered.
        auto due = dueLists_.Take();
        std::erase_if(delayedDestroy_, [&](Doomed& d) {
            // One already on its way out needs no second destruction, and its Ref is let go now: a
            // spawned object reused later must not meet it.
            if (!d.target || d.target->IsDestroying()) return true;
            if (d.at <= static_cast<float>(exactTime_) + 1e-6f) {
                due->push_back(d);
                return true;
            }
            return false;
        });
        for (auto& d : *due)
            if (Object* o = d.target.get()) DestroyNow(o);
    }
    // OnDestroy can destroy more objects, so batches are taken until the queue stays empty. Within
    // a batch all callbacks run before anything is released, which lets objects dying together
    // still reach each other.
    while (!destroyQueue_.empty()) {
        auto batch = destroyBatches_.Take();
        batch->swap(destroyQueue_);
        for (auto& r : *batch) {
            Object* target = r.get();
            if (!target) continue;
            if (auto* obj = dynamic_cast<SceneObject*>(target)) {
                DestroyTreeCallbacks(obj);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                if (c->awoken_) Guard::RunFor(c, [&] { c->OnDestroy(); });
            }
        }
        for (auto& r : *batch) {
            Object* target = r.get();
            // Null when it already went with its parent earlier in the batch. A child whose parent
            // was parked for reuse is still alive, and is released from it and parked as a piece
            // of its own.
            if (!target) continue;
            if (auto* obj = dynamic_cast<SceneObject*>(target)) {
                std::unique_ptr<SceneObject> gone = obj->parent_ ? obj->parent_->ReleaseChild(obj) : DetachRoot(obj);
                if (gone && gone->group_) ParkForReuse(std::move(gone));
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                // Erasing the owning pointer is what deletes the component.
                auto& v = c->object_->components_;
                std::erase_if(v, [c](auto& p) { return p.get() == c; });
            }
        }
    }
    // Once the batches let go of their references: a parked spawn counts its holders exactly.
    FinishParkedGroups();
}

void Runtime::KeepAcrossScenes(SceneObject* obj) {
    if (!obj) return;
    // Marks the root, the only place a scene change looks, so the whole tree around the object is
    // kept.
    obj->root()->keepAcrossScenes_ = true;
}

void Runtime::ForEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
    auto lease = objectLists_.Take();
    auto& stack = *lease;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skips the subtree as well, so without includeInactive only objects active all the way up
        // are visited.
        if (o->IsDestroying() || (!includeInactive && !o->activeSelf_)) continue;
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

SceneObject* Runtime::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            // The walk cannot be cut short, so the check on found keeps the first match in
            // depth-first order.
            if (!found && o.CompareTag(tag)) found = &o;
        },
        false);
    return found;
}

SceneObject* Runtime::FindByName(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (!found && o.name == name) found = &o;
        },
        includeInactive);
    return found;
}

// The part before the first slash names a root and the rest goes to FindChild: "Level/Door/Lock"
// tries each root called Level with "Door/Lock". Roots sharing a name are tried in turn, and
// inactive roots count too.
SceneObject* Runtime::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->IsDestroying() || r->name != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------- routines

RoutineId Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    // An empty id converts to false, which tells the caller that nothing was started.
    if (!routine.valid()) return {};
    if (!owner->isActiveAndEnabled()) {
        Log::Warning("Routine not started: " + Describe(owner) + " is inactive");
        return {};
    }
    std::unique_ptr<RoutineSlot> slot;
    if (spareSlots_.empty()) {
        slot = std::make_unique<RoutineSlot>(RoutineSlot{owner, nextRoutineId_++, std::move(routine)});
    } else {
        // A used slot is overwritten whole, so no flag of the routine that had it before carries
        // over.
        slot = std::move(spareSlots_.back());
        spareSlots_.pop_back();
        *slot = RoutineSlot{owner, nextRoutineId_++, std::move(routine)};
    }
    RoutineSlot* s = slot.get();
    routines_.push_back(std::move(slot));
    RoutineId id{s->id};
    // The first step runs inside StartRoutine, up to the first wait. The id is returned even if
    // the routine ended in that step.
    ResumeSlot(*s);
    return id;
}

// Runs one step of the routine, resuming the innermost frame of its chain, and releases the frames
// if it ended, failed or was stopped on the way.
void Runtime::ResumeSlot(RoutineSlot& s) {
    if (s.stopped || s.routine.done()) return;
    GATECRASH_ASSERT(!s.running, "a routine resumed from inside its own step");
    auto* leaf = s.routine.handle().promise().leaf;
    GATECRASH_ASSERT(leaf != nullptr && !leaf->done, "a routine's innermost frame is missing or over");
    // Cleared before resuming, since the step sets the next wait itself.
    leaf->wait = WaitKind::None;
    leaf->predicate = nullptr;
    // While this is set, StopRoutine only marks the slot: destroying a coroutine frame that is
    // still executing is undefined behaviour. The frame is released below instead.
    s.running = true;
    auto h = Routine::Handle::from_promise(*leaf);
    Guard::RunFor(s.owner, [&] { h.resume(); });
    s.running = false;
    auto& root = s.routine.handle().promise();
    if (root.error) {
        try {
            std::rethrow_exception(root.error);
        } catch (const std::exception& e) {
            Log::Error(Describe(s.owner) + ": routine failed: " + e.what());
        } catch (...) {
            Log::Error(Describe(s.owner) + ": routine failed");
        }
        s.stopped = true;
    }
    if (s.stopped || root.done) {
        s.stopped = true;
        s.routine = Routine{};
    }
}

void Runtime::ResumeRoutines(WaitKind phase) {
    // Routines started during this pass have had their first step already and are not looked at
    // until a later one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = *routines_[i];
        if (s.stopped || s.routine.done()) continue;
        auto& leaf = *s.routine.handle().promise().leaf;
        bool ready = false;
        switch (leaf.wait) {
            case WaitKind::FixedStep: ready = phase == WaitKind::FixedStep && leaf.stamp < clock_.fixedStepCount; break;
            // Needs no stamp: each slot is visited once a pass, so a routine that waits for the
            // end of the frame again gets it in the next frame.
            case WaitKind::EndOfFrame: ready = phase == WaitKind::EndOfFrame; break;
            // The stamp keeps a wait from ending in the frame it began: NextFrame awaited during
            // Update of frame 10 is refused in that frame's routine phase, as 10 < 10 is false,
            // and resumes in frame 11. Timed waits obey this too, so even zero seconds costs a
            // frame.
            case WaitKind::Frame: ready = phase == WaitKind::Frame && leaf.stamp < clock_.frameCount; break;
            case WaitKind::GameSeconds:
                ready = phase == WaitKind::Frame && leaf.stamp < clock_.frameCount && clock_.time + 1e-5f >= leaf.until;
                break;
            case WaitKind::RealSeconds:
                ready = phase == WaitKind::Frame && leaf.stamp < clock_.frameCount &&
                        clock_.unscaledTime + 1e-5f >= leaf.until;
                break;
            case WaitKind::Until:
                if (phase == WaitKind::Frame && leaf.stamp < clock_.frameCount) {
                    bool ok = false;
                    Guard::RunFor(s.owner, [&] { ok = leaf.predicate && leaf.predicate(); });
                    ready = ok;
                }
                break;
            case WaitKind::None: break;
        }
        if (ready) ResumeSlot(s);
    }
    // Ended slots go to the spares in place of being freed; the live ones keep their order. Their frames
    // are let go only once the list is whole again: a frame's end may start a routine.
    const size_t firstSpare = spareSlots_.size();
    size_t kept = 0;
    // Covers the routines added during the pass as well. With A and C ended in A, B, C, D, those
    // two go to the spares, B and D move to places 0 and 1, and kept is 2. A slot in the middle of
    // its step stays.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& s = *routines_[i];
        if ((s.stopped || s.routine.done()) && !s.running) spareSlots_.push_back(std::move(routines_[i]));
        else if (kept++ != i) routines_[kept - 1] = std::move(routines_[i]);
    }
    routines_.resize(kept);
    // The size is read on every round because a routine started by a frame's end takes its slot
    // from the back of this list.
    for (size_t i = firstSpare; i < spareSlots_.size(); ++i) spareSlots_[i]->routine = Routine{};
}

void Runtime::StopRoutine(Behaviour* owner, RoutineId id) {
    for (auto& s : routines_) {
        // An id given with the wrong owner stops nothing. The slot itself stays listed until
        // ResumeRoutines collects it, as this may be called while that list is being gone through.
        if (s->owner != owner || s->id != id.value) continue;
        s->stopped = true;
        if (!s->running) s->routine = Routine{};
    }
}

void Runtime::StopAllRoutines(Behaviour* owner) {
    for (auto& s : routines_) {
        if (s->owner != owner) continue;
        s->stopped = true;
        if (!s->running) s->routine = Routine{};
    }
}

bool Runtime::IsRoutineRunning(RoutineId id) const {
    // An empty id, an unknown one and one whose routine is over all give the same answer, false.
    if (!id) return false;
    for (auto& s : routines_)
        if (s->id == id.value) return !s->stopped && !s->routine.done();
    return false;
}

int Runtime::runningRoutineCount() const {
    int n = 0;
    for (auto& s : routines_)
        if (!s->stopped && !s->routine.done()) ++n;
    return n;
}

// ---------------------------------------------------------------- scenes

void Runtime::RequestSceneChange(SceneInfo info, SceneBuilder build) {
    // Nothing is built yet; Frame does that at its very end. A second request in the same frame
    // replaces the first.
    pendingInfo_ = std::move(info);
    pendingBuild_ = std::move(build);
}

void Runtime::ApplyPendingSceneChange() {
    if (!pendingBuild_) return;
    SceneBuilder build = std::move(pendingBuild_);
    // A moved-from function has no specified state, so it is emptied by hand. Doing so before the
    // build lets a handler request the next scene without it being lost.
    pendingBuild_ = nullptr;
    SceneInfo info = pendingInfo_;
    // Each scene rolls from the run's seed afresh, so it plays the same whether the build led to it or it
    // was loaded alone, whatever the scenes before it rolled.
    Random::Seed(options_.seed);
    std::vector<std::unique_ptr<SceneObject>> fresh;
    try {
        // The new scene is built in full before the old one is touched, so a build that fails
        // leaves the old scene running.
        fresh = build();
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        Log::Error("Scene '" + info.name + "' was not loaded: " + reason);
        sceneLoadFailed.Invoke(info, reason);
        return;
    }
    for (auto& s : systems_) Guard::Run("system OnSceneUnloading", [&] { s->OnSceneUnloading(); });
    // Copied out first, because callbacks run by DestroyNow may add to or change the list of
    // roots.
    std::vector<SceneObject*> old;
    for (auto& r : roots_)
        if (!r->keepAcrossScenes_) old.push_back(r.get());
    for (SceneObject* o : old) DestroyNow(o);
    // Empties the queue now, so the old scene's OnDestroy calls are over before any object of the
    // new one wakes.
    ProcessDestroyQueue();
    DropAllGroups();  // a new scene spawns what it spawns; the old one's leftovers are let go
    scene_ = info;
    // Every new tree is attached and registered before the first one wakes, so an Awake can find
    // objects in trees that come after its own.
    std::vector<SceneObject*> added;
    for (auto& t : fresh) {
        SceneObject* raw = t.get();
        t->SetRuntimeRecursive(this);
        AttachRoot(std::move(t));
        added.push_back(raw);
        RegisterTree(raw);
    }
    for (SceneObject* o : added)
        if (!o->IsDestroying() && o->activeInHierarchy()) Wake(o);
    for (auto& s : systems_) Guard::Run("system OnSceneLoaded", [&] { s->OnSceneLoaded(); });
    ++sceneLoadCount_;
    if (recorder_.recording) recorder_.scenesLoaded.push_back(scene_.name);
    Log::Info("Scene loaded: " + scene_.name);
    sceneLoaded.Invoke(scene_);
}

// ---------------------------------------------------------------- shorthands

void Destroy(Object* target, float delay) { Runtime::Current().Destroy(target, delay); }
// Like the other shorthands here, throws MissingObject when no runtime is running.
void KeepAcrossScenes(SceneObject* obj) { Runtime::Current().KeepAcrossScenes(obj); }
SceneObject* FindWithTag(std::string_view tag) { return Runtime::Current().FindWithTag(tag); }

}  // namespace engine
