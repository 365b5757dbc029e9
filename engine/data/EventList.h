#pragma once
// EventList: calls wired in data (a switch's OnAttacked, a button's OnClick). Each entry names an object,
// a component type on it, an operation of that type and an optional argument, and is resolved at load.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/Value.h"

namespace engine {

class SceneObject;
class Component;
struct OperationInfo;

struct EventListEntry {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    Value arg;
    Ref<Component> resolved;  ///< set at load
    const OperationInfo* operation = nullptr;
};

class EventList {
public:
    std::vector<EventListEntry> entries;
    /// Calls every entry in order; a missing target is skipped with a warning.
    void Invoke() const;
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
};

}  // namespace engine
