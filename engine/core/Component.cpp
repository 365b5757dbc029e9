/*
 * Connects components to the runtime that drives them. Enabling and routine calls are forwarded to
 * the runtime of the component's object, with a fallback for objects outside a scene. A separate
 * table, keyed by dynamic type, remembers which callbacks each type overrides.
 */
#include "engine/core/Component.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::unordered_map<std::type_index, unsigned>& CallbackTable() {
    // A function-local static is built on first use, so types may be recorded during static
    // initialisation in any order.
    static std::unordered_map<std::type_index, unsigned> table;
    return table;
}
}  // namespace

void RecordCallbacks(std::type_index type, unsigned callbacks) { CallbackTable()[type] = callbacks; }

unsigned CallbacksOf(std::type_index type) {
    auto& table = CallbackTable();
    auto it = table.find(type);
    // An unrecorded type costs some calls to empty defaults but misses no callback.
    return it == table.end() ? kAllCallbacks : it->second;
}

Component::~Component() = default;
Behaviour::~Behaviour() = default;

Transform& Component::transform() const { return object_->transform; }

Runtime& Component::runtime() const {
    Runtime* rt = object_ ? object_->runtime() : nullptr;
    if (!rt) throw MissingObject(object_ ? object_->Path() + " is not in a scene" : "component without an object");
    return *rt;
}

void Component::SetEnabled(bool e) {
    if (object_ && object_->runtime()) {
        // Within a scene the runtime makes the change; outside one, only the flag is set.
        object_->runtime()->SetComponentEnabled(this, e);
    } else {
        enabled_ = e;
    }
}

// Follows the OnEnable and OnDisable notifications, not the user flag: an enabled component on an
// inactive object gives false.
bool Component::isActiveAndEnabled() const { return enableNotified_ && !IsDestroying(); }

bool Behaviour::started() const { return startedFlag(); }

RoutineId Behaviour::StartRoutine(Routine routine) {
    Runtime* rt = sceneObject().runtime();
    if (!rt) {
        Log::Error("StartRoutine: " + sceneObject().Path() + " is not in a scene");
        return {};
    }
    return rt->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Runtime* rt = sceneObject().runtime()) rt->StopRoutine(this, id);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    Runtime* rt = sceneObject().runtime();
    // Looks up by id alone, without passing this behaviour as the owner.
    return rt && rt->IsRoutineRunning(id);
}

void Behaviour::StopAllRoutines() {
    if (Runtime* rt = sceneObject().runtime()) rt->StopAllRoutines(this);
}

}  // namespace engine
